#pragma once

#include "platform/services.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Services for tests: answers come from a script, every message shown is recorded in order.
// A message box with no scripted answer takes its default button (OK, or Yes).
class ScriptedServices : public Services
{
public:
    struct Shown
    {
        QString text;
        MessageButtons buttons;
        bool operator==(const Shown &) const = default;
    };

    // Script the next answers.
    void answer(MessageAnswer next) { m_answers.append(next); }
    void chooseFile(const QString &path) { m_files.append(path); }
    void cancelDialog() { m_files.append(std::nullopt); }
    void chooseSaveFile(const QString &path) { m_saveFiles.append(path); }
    void cancelSaveDialog() { m_saveFiles.append(std::nullopt); }
    void chooseImageSize(QSize size) { m_imageSizes.append(size); }
    void cancelImageSize() { m_imageSizes.append(std::nullopt); }
    void enterText(const QString &text) { m_texts.append(text); }
    void cancelText() { m_texts.append(std::nullopt); }

    MessageAnswer message(QWidget *parent, const QString &text, MessageButtons buttons) override;
    std::optional<QString> openFile(QWidget *parent, const FileOpenRequest &request) override;
    // A Save As dialog with no scripted answer is cancelled.
    std::optional<QString> saveFile(QWidget *parent, const FileSaveRequest &request) override;
    // A size dialog with no scripted answer is cancelled.
    std::optional<QSize> imageSize(QWidget *parent, const QString &title, QSize initial) override;
    // A text dialog with no scripted answer is cancelled.
    std::optional<QString> askText(QWidget *parent, const QString &title, const QString &label,
                                   const QString &initial) override;
    QString environment(const QString &name) const override;
    QString programFolder() const override { return folder; }

    // What was shown.
    QList<Shown> messages;
    QList<FileOpenRequest> dialogs;
    QList<FileSaveRequest> saveDialogs;
    struct ImageSizeRequest
    {
        QString title;
        QSize initial;
    };
    QList<ImageSizeRequest> imageSizeDialogs;
    struct TextRequest
    {
        QString title;
        QString label;
        QString initial;
    };
    QList<TextRequest> textDialogs;
    QStringList texts() const;

    // What the environment and the program's folder give.
    QString folder;
    QHash<QString, QString> env;

private:
    QList<MessageAnswer> m_answers;
    QList<std::optional<QString>> m_files;
    QList<std::optional<QString>> m_saveFiles;
    QList<std::optional<QSize>> m_imageSizes;
    QList<std::optional<QString>> m_texts;
};
