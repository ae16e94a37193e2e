/*
 * Picks a picture's format from the last suffix of its path, without opening the file.
 */
#include "volume/chartpicture.h"

#include <QFileInfo>

namespace ChartExport {

std::optional<ImageFormat> formatOfName(const QString &path)
{
    // Only what follows the last dot counts: "plan.v2" has the suffix "v2" and gives nullopt.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix.isEmpty() || suffix == QLatin1String("png"))
        return ImageFormat::Png;
    if (suffix == QLatin1String("svg"))
        return ImageFormat::Svg;
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return ImageFormat::Jpeg;
    return std::nullopt;
}

ImageFormat formatOf(const QString &path)
{
    return formatOfName(path).value_or(ImageFormat::Png);
}

} // namespace ChartExport
