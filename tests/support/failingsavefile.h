#pragma once

#include <QDir>
#include <QSaveFile>

// A save file whose writes fail after a number of bytes, as a full disk would.
class FailingSaveFile : public QSaveFile
{
public:
    FailingSaveFile(const QString &name, qint64 failAfter)
        : QSaveFile(name)
        , m_left(failAfter)
    {
    }

protected:
    qint64 writeData(const char *data, qint64 size) override
    {
        if (m_left <= 0)
            return -1;
        const qint64 n = qMin(size, m_left);
        m_left -= n;
        return QSaveFile::writeData(data, n);
    }

private:
    qint64 m_left;
};

// A save file whose writes all succeed but whose commit fails: its first write puts a folder
// where the file is to go, so the temporary file cannot be renamed into its place. The target
// must not exist yet.
class CommitFailingSaveFile : public QSaveFile
{
public:
    using QSaveFile::QSaveFile;

protected:
    qint64 writeData(const char *data, qint64 size) override
    {
        if (!m_blocked)
            m_blocked = QDir().mkdir(fileName());
        return QSaveFile::writeData(data, size);
    }

private:
    bool m_blocked = false;
};
