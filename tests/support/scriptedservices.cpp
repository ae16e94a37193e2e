/*
 * Lets a test run the program's dialogs with nobody at the screen. Each dialog call first records
 * its request, then takes the oldest answer queued for its kind. The kinds have separate queues,
 * so order matters only within one kind, and an unused answer stays for the next dialog of that
 * kind.
 */
#include "support/scriptedservices.h"

#include <QHash>

MessageAnswer ScriptedServices::message(QWidget *, const QString &text, MessageButtons buttons)
{
    messages.append({text, buttons});
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Yes;
}

std::optional<QString> ScriptedServices::openFile(QWidget *, const FileOpenRequest &request)
{
    dialogs.append(request);
    // With no path queued the dialog counts as cancelled, the same result as a queued
    // cancelDialog().
    if (m_files.isEmpty())
        return std::nullopt;
    return m_files.takeFirst();
}

std::optional<QString> ScriptedServices::saveFile(QWidget *, const FileSaveRequest &request)
{
    saveDialogs.append(request);
    if (m_saveFiles.isEmpty())
        return std::nullopt;
    return m_saveFiles.takeFirst();
}

std::optional<QSize> ScriptedServices::imageSize(QWidget *, const QString &title, QSize initial)
{
    imageSizeDialogs.append({title, initial});
    if (m_imageSizes.isEmpty())
        return std::nullopt;
    return m_imageSizes.takeFirst();
}

std::optional<QString> ScriptedServices::askText(QWidget *, const QString &title, const QString &label,
                                                 const QString &initial)
{
    textDialogs.append({title, label, initial});
    if (m_texts.isEmpty())
        return std::nullopt;
    return m_texts.takeFirst();
}

QString ScriptedServices::environment(const QString &name) const
{
    // A name that is not in env gives a null string.
    return env.value(name);
}

QStringList ScriptedServices::texts() const
{
    QStringList result;
    for (const Shown &shown : messages)
        result.append(shown.text);
    return result;
}
