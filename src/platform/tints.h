#pragma once

#include <QColor>

// Light backgrounds that mark a part of a text or a table: translucent tints laid over the
// palette's base colour, so that they show on a light and a dark base alike and the text over
// them stays readable.
namespace Tints {

// The fields of a report line: the depths and the cut volumes in the red and blue of their
// column ends, the fill volumes in a neutral grey.
QColor depths();
QColor cutVolumes();
QColor fillVolumes();
// A cell with a problem.
QColor warning();

// The opaque colour of a translucent tint over an opaque base.
QColor over(const QColor &base, const QColor &tint);

// The contrast ratio of two opaque colours, from 1 to 21, as the web's accessibility guidelines
// define it; text wants at least 4.5.
double contrastRatio(const QColor &a, const QColor &b);

} // namespace Tints
