#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The lines that hold something worth a warning: how many, and the first few of them, counted
// from 1. A warning names only those few, so that it stays short.
struct LineNumbers
{
    static constexpr int Shown = 5;

    qsizetype count = 0;
    QList<qsizetype> firstLines;

    void note(qsizetype line)
    {
        ++count;
        if (firstLines.size() < Shown)
            firstLines.append(line);
    }

    // "7, 12, 40", then ", …" when there are more lines than are named.
    QString listed() const
    {
        QStringList lines;
        for (const qsizetype line : firstLines)
            lines.append(QString::number(line));
        if (count > firstLines.size())
            lines.append(QStringLiteral("…"));
        return lines.join(QStringLiteral(", "));
    }

    bool operator==(const LineNumbers &) const = default;
};
