#pragma once

#include <QString>

class QWidget;
class Services;

// The File Open dialog's settings. FileName keeps the last chosen path between shows.
struct CommonDialog
{
    QString Filter; // "description|pattern", pairs joined by "|"
    QString InitDir;
    QString DialogTitle;
    QString FileName;

    // Shows the modal dialog. False when the user cancels.
    bool ShowOpen(Services &services, QWidget *parent);
};
