#pragma once

#include "common/itemreader.h"
#include "common/textencodings.h"
#include "report/reportreader.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringDecoder>

#include <algorithm>

// Report loading by the plain rule, for checking the fast reader: the file decoded whole, every
// item in turn read by the item reader of reports, counted, and kept when it holds ">", up to an
// item beyond the limits, which fails the read.
struct PlainReport
{
    struct Kept
    {
        QByteArray bytes;      // with the indentation of its line where it starts the line
        bool indented = false; // starts its line unquoted, so takes part in the shared indentation
    };

    QList<Kept> kept;
    bool ok = true;
    qsizetype itemsRead = 0;
    TextEncoding encoding = TextEncoding::Utf8; // of its first bytes; Windows-1252 as the whole says
    LineNumbers splitLines;

    // The report text of the first `count` kept items, without the indentation they all share,
    // decoded as `as`.
    QString text(qsizetype count, TextEncoding as) const
    {
        QByteArray shared;
        bool any = false;
        for (qsizetype k = 0; k < count; ++k) {
            if (!kept[k].indented)
                continue;
            const QByteArray &bytes = kept[k].bytes;
            qsizetype blanks = 0;
            while (blanks < bytes.size() && (bytes[blanks] == ' ' || bytes[blanks] == '\t'))
                ++blanks;
            const QByteArray indent = bytes.first(blanks);
            if (!any)
                shared = indent;
            while (!indent.startsWith(shared))
                shared.chop(1);
            any = true;
        }
        QByteArray joined;
        for (qsizetype k = 0; k < count; ++k)
            joined += kept[k].bytes.sliced(kept[k].indented ? shared.size() : 0) + "\r\n";
        QStringDecoder utf8(QStringConverter::Utf8,
                            QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        return as == TextEncoding::Windows1252 ? fromWindows1252(joined) : QString(utf8.decode(joined));
    }
    QString text() const { return text(kept.size(), encoding); }
};

inline PlainReport plainReport(const QByteArray &file)
{
    PlainReport report;
    const EncodingMark mark = detectEncoding(QByteArrayView(file).first(std::min(file.size(), EncodingProbeBytes)));
    report.encoding = mark.encoding;
    QByteArray bytes = file.sliced(mark.markBytes);
    if (mark.encoding != TextEncoding::Utf8) {
        QStringDecoder utf16(mark.encoding == TextEncoding::Utf16LE ? QStringConverter::Utf16LE
                                                                    : QStringConverter::Utf16BE,
                             QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        // An odd byte at the end is no character either.
        QString text = utf16.decode(QByteArrayView(bytes).first(bytes.size() & ~qsizetype(1)));
        if (bytes.size() % 2 != 0)
            text += QChar::ReplacementCharacter;
        // A surrogate without its other half is no character.
        for (qsizetype k = 0; k < text.size(); ++k) {
            if (text[k].isHighSurrogate() && k + 1 < text.size() && text[k + 1].isLowSurrogate())
                ++k;
            else if (text[k].isSurrogate())
                text[k] = QChar::ReplacementCharacter;
        }
        bytes = text.toUtf8();
    } else {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        [[maybe_unused]] const QString decoded = utf8.decode(bytes);
        if (utf8.hasError())
            report.encoding = TextEncoding::Windows1252;
    }

    ItemReader reader(bytes, ItemReader::Commas::DigitsJoin);
    qsizetype line = 1;
    bool started = false;
    bool lineKept = false;
    bool lost = false;
    while (!reader.atEnd()) {
        const qsizetype start = reader.position();
        const QByteArrayView item = *reader.readRawItem();
        ++report.itemsRead;
        if (item.size() > MaxItemBytes || reader.position() - start > MaxItemSpan) {
            report.ok = false;
            break;
        }
        if (item.contains('>')) {
            const QByteArrayView before(bytes.constData() + start, item.data() - (bytes.constData() + start));
            const bool quoted = !before.isEmpty() && before.back() == '"';
            const bool indented = !started && !quoted;
            report.kept.append({(indented ? before.toByteArray() : QByteArray()) + item.toByteArray(), indented});
            lineKept = true;
        } else if (started && !item.isEmpty()) {
            lost = true;
        }
        started = true;
        if (reader.ended() != ItemReader::Ended::Comma) {
            if (lineKept && lost)
                report.splitLines.note(line);
            ++line;
            started = lineKept = lost = false;
        }
    }
    if (lineKept && lost) // the last line, ended by a comma at the end of the file
        report.splitLines.note(line);
    return report;
}
