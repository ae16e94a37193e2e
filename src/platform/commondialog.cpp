/*
 * Asks Services for a file to open, passing the struct's fields as the request.
 */
#include "platform/commondialog.h"

#include "platform/services.h"

bool CommonDialog::ShowOpen(Services &services, QWidget *parent)
{
    const std::optional<QString> chosen = services.openFile(parent, {DialogTitle, Filter, InitDir, FileName});
    if (!chosen)
        return false;
    // Cancelling returns earlier, so the former path survives it.
    FileName = *chosen;
    return true;
}
