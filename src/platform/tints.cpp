/*
 * Supplies the translucent marking colours and the arithmetic to flatten one onto a base and to
 * measure how well two opaque colours contrast.
 */
#include "platform/tints.h"

#include <algorithm>
#include <cmath>

namespace Tints {

QColor depths()
{
    return QColor(255, 0, 0, 36);
}

QColor cutVolumes()
{
    return QColor(0, 0, 255, 36);
}

QColor fillVolumes()
{
    return QColor(128, 128, 128, 44);
}

QColor warning()
{
    return QColor(255, 170, 0, 50);
}

QColor over(const QColor &base, const QColor &tint)
{
    // Each channel is blended by the tint's alpha: alpha 36 of pure red over white gives (255,
    // 219, 219).
    const double a = tint.alphaF();
    const auto mix = [a](double under, double on) { return int(std::lround(under * (1 - a) + on * a)); };
    return QColor(mix(base.red(), tint.red()), mix(base.green(), tint.green()), mix(base.blue(), tint.blue()));
}

namespace {

double luminance(const QColor &colour)
{
    const auto channel = [](double value) {
        value /= 255;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so the argument order does not matter; black against white
    // gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace Tints
