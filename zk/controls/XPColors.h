#pragma once
#include <QColor>

namespace zk {

// Each of red, green and blue moved the percent (at most 100) of its way
// towards 255.
QColor LighterColor(const QColor &color, int percent);
// Red and blue less the amount, green less the amount plus 2, each kept in
// 0..255; a negative amount lightens.
QColor DarkerColor(const QColor &color, int amount);
// The grey of the colour's mean brightness raised by the level, at most 240.
QColor GreyColor(const QColor &color, int level);
// The text colour that stays readable on the background: the font colour on
// a light ground, else the ground lightened by 90 percent.
QColor ContrastTextColor(const QColor &background, const QColor &fontColor);

} // namespace zk
