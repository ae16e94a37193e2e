/*
 * Answers every dialog request at once without opening a window: message texts collect in order,
 * and file and size requests return no value, as if cancelled.
 */
#include "benchservices.h"

MessageAnswer BenchServices::message(QWidget *, const QString &text, MessageButtons buttons)
{
    messages.append(text);
    // YesNo gets No, so the question is declined; other button sets get Ok.
    return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
}

std::optional<QString> BenchServices::openFile(QWidget *, const FileOpenRequest &)
{
    return std::nullopt;
}

std::optional<QString> BenchServices::saveFile(QWidget *, const FileSaveRequest &)
{
    return std::nullopt;
}

std::optional<QSize> BenchServices::imageSize(QWidget *, const QString &, QSize)
{
    return std::nullopt;
}

QString BenchServices::environment(const QString &name) const
{
    // An unset variable gives a null string, which isEmpty() can't tell from one set to nothing.
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}
