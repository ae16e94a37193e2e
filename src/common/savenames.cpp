/*
 * Derives a proposed save path from the report's path, or hands back the fallback unchanged when
 * that path is empty.
 */
#include "common/savenames.h"

#include <QFileInfo>

namespace SaveNames {

QString besideReport(const QString &reportPath, const QString &suffix, const QString &fallback)
{
    if (reportPath.isEmpty())
        return fallback;
    const QFileInfo report(reportPath);
    return report.absolutePath() + QLatin1Char('/') + report.completeBaseName() + suffix;
}

} // namespace SaveNames
