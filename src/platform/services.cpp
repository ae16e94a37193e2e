#include "platform/services.h"

#include "common/appinfo.h"
#include "platform/chartexport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QStandardPaths>

QStringList qtNameFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString &description = parts[i];
        if (i + 1 == parts.size()) {
            filters.append(description);
            break;
        }
        const QString shown = QLatin1Char('(') + parts[i + 1] + QLatin1Char(')');
        filters.append(description.endsWith(shown) ? description : description + QLatin1Char(' ') + shown);
    }
    return filters;
}

namespace {

// The message box of the program's questions and messages. A Yes/No question is answered by Yes
// or No alone: Qt would take Escape or the close box for No, which loses the changed column ends
// at shut-down.
class MessageBox : public QMessageBox
{
public:
    MessageBox(const QString &text, MessageButtons buttons, QWidget *parent)
        : QMessageBox(QMessageBox::NoIcon, QLatin1String(AppInfo::Title), text, QMessageBox::NoButton, parent)
        , m_question(buttons == MessageButtons::YesNo)
    {
        if (m_question) {
            setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            setDefaultButton(QMessageBox::Yes);
        } else {
            setStandardButtons(QMessageBox::Ok);
            setDefaultButton(QMessageBox::Ok);
        }
        // A box as narrow as a short text leaves its title bar too little room for the title,
        // which the window manager then cuts short ("T... el").
        if (auto *grid = qobject_cast<QGridLayout *>(layout())) {
            QFont bold = font();
            bold.setBold(true);
            const int titleRoom = QFontMetrics(bold).horizontalAdvance(windowTitle()) + MinimumTitleBarRoom;
            grid->addItem(new QSpacerItem(titleRoom, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0,
                          1, grid->columnCount());
        }
    }

    // What a title bar takes besides the title: the window's icon and its buttons.
    static constexpr int MinimumTitleBarRoom = 200;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (m_question && event->matches(QKeySequence::Cancel))
            return;
        QMessageBox::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent *event) override
    {
        // Closed by the window manager or Alt+F4 while no button was pressed yet.
        if (m_question && !clickedButton()) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }

private:
    bool m_question;
};

} // namespace

MessageAnswer DesktopServices::message(QWidget *parent, const QString &text, MessageButtons buttons)
{
    MessageBox box(text, buttons, parent);
    const int pressed = box.exec();
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    return pressed == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

std::optional<QString> DesktopServices::openFile(QWidget *parent, const FileOpenRequest &request)
{
    QFileDialog dialog(parent, request.title);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(qtNameFilters(request.filter));
    QString start = request.initDir;
    if (start.isEmpty() || !QDir(start).exists())
        start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    dialog.setDirectory(start);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

std::optional<QString> DesktopServices::saveFile(QWidget *parent, const FileSaveRequest &request)
{
    QFileDialog dialog(parent, request.title);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(qtNameFilters(request.filter));
    dialog.setDefaultSuffix(request.defaultSuffix);
    // A bare proposed name starts in the user's documents folder.
    const QFileInfo proposed(request.fileName);
    if (proposed.isRelative())
        dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

std::optional<QSize> DesktopServices::imageSize(QWidget *parent, const QString &title, QSize initial)
{
    ImageSizeDialog dialog(initial, parent);
    dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.imageSize();
}

std::optional<QString> DesktopServices::askText(QWidget *parent, const QString &title, const QString &label,
                                                const QString &initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parent, title, label, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString DesktopServices::environment(const QString &name) const
{
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

QString DesktopServices::programFolder() const
{
    return QCoreApplication::applicationDirPath();
}
