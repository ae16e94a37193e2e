#pragma once

#include <QString>

// The application title and version that the window captions show.
namespace AppInfo {
inline constexpr auto Title = "Tarvel";
inline constexpr int Major = 1;
inline constexpr int Minor = 1;
inline constexpr int Revision = 0;

// "Tarvel v:1.1.0"
inline QString versionTitle()
{
    return QStringLiteral("%1 v:%2.%3.%4").arg(QLatin1String(Title)).arg(Major).arg(Minor).arg(Revision);
}
} // namespace AppInfo
