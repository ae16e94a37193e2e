#pragma once

#include "platform/services.h"

#include <QStringList>

// Services for the benchmark: no box ever blocks; every message is noted, since on the
// benchmark's reports a message means an operation failed.
class BenchServices : public Services
{
public:
    explicit BenchServices(const QString &folder)
        : m_folder(folder)
    {
    }

    MessageAnswer message(QWidget *parent, const QString &text, MessageButtons buttons) override;
    std::optional<QString> openFile(QWidget *parent, const FileOpenRequest &request) override;
    std::optional<QString> saveFile(QWidget *parent, const FileSaveRequest &request) override;
    std::optional<QSize> imageSize(QWidget *parent, const QString &title, QSize initial) override;
    QString environment(const QString &name) const override;
    QString programFolder() const override { return m_folder; }

    QStringList messages;

private:
    QString m_folder;
};
