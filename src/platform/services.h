#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

// What the File Open dialog is set up with. The filter is "description|pattern", or several
// such pairs joined by "|", shown in that order.
struct FileOpenRequest
{
    QString title;
    QString filter;
    QString initDir;
    QString fileName;
};

// What a Save As dialog is set up with. The filter is "description|pattern"; fileName is the
// name or path proposed; defaultSuffix is added to a name typed without one.
struct FileSaveRequest
{
    QString title;
    QString filter;
    QString fileName;
    QString defaultSuffix;
};

// Qt's name filters for a dialog's "description|pattern|description|pattern..." filter, one per
// pair: "Text (.txt)|*.txt" shows as "Text (.txt) (*.txt)". A description that already ends in
// its pattern, as "All files (*)" does, is shown as it is.
QStringList qtNameFilters(const QString &filter);

// The services that block or reach outside the program: message boxes, the File Open, Save As
// and picture size dialogs, the environment and the program's folder. Windows get them passed
// in, so a test can script the answers and read which messages were shown.
class Services
{
public:
    virtual ~Services() = default;

    // A modal message box captioned with the application title, no icon; Yes is the default.
    virtual MessageAnswer message(QWidget *parent, const QString &text, MessageButtons buttons) = 0;

    // The modal File Open dialog; the chosen file's full path, or nullopt on cancel.
    virtual std::optional<QString> openFile(QWidget *parent, const FileOpenRequest &request) = 0;

    // The modal Save As dialog (it asks before replacing a file); the path to write, or nullopt
    // on cancel.
    virtual std::optional<QString> saveFile(QWidget *parent, const FileSaveRequest &request) = 0;

    // The modal dialog that asks for a picture's width and height in pixels, offering
    // `initial`; the size chosen, or nullopt on cancel.
    virtual std::optional<QSize> imageSize(QWidget *parent, const QString &title, QSize initial) = 0;

    // A small modal dialog that asks for one line of text, offering `initial`; the text given, or
    // nullopt on cancel.
    virtual std::optional<QString> askText(QWidget *parent, const QString &title, const QString &label,
                                           const QString &initial) = 0;

    // An environment variable's value; empty when it is unset.
    virtual QString environment(const QString &name) const = 0;

    // The program's folder, without a trailing separator.
    virtual QString programFolder() const = 0;
};

// The real services: Qt's message boxes and file dialogs, and the chart export's size dialog.
class DesktopServices : public Services
{
public:
    MessageAnswer message(QWidget *parent, const QString &text, MessageButtons buttons) override;
    std::optional<QString> openFile(QWidget *parent, const FileOpenRequest &request) override;
    std::optional<QString> saveFile(QWidget *parent, const FileSaveRequest &request) override;
    std::optional<QSize> imageSize(QWidget *parent, const QString &title, QSize initial) override;
    std::optional<QString> askText(QWidget *parent, const QString &title, const QString &label,
                                   const QString &initial) override;
    QString environment(const QString &name) const override;
    QString programFolder() const override;
};
