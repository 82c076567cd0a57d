/*
 * Colour arithmetic for the menu look: lightening towards white, darkening, greying, and picking a
 * text colour that stays readable.
 */
#include "XPColors.h"

#include "Drawing.h"

#include <algorithm>

namespace zk {

QColor LighterColor(const QColor &color, int percent)
{
    const int p = std::min(percent, 100);
    // Example at 50 percent: a channel of 55 gains (255 - 55) * 50 / 100 = 100 and becomes 155.
    auto lift = [p](int c) { return c + RoundHalfEven((255 - c) * p / 100.0); };
    return QColor(lift(color.red()), lift(color.green()), lift(color.blue()));
}

QColor DarkerColor(const QColor &color, int amount)
{
    auto clamp = [](int c) { return std::clamp(c, 0, 255); };
    return QColor(clamp(color.red() - amount), clamp(color.green() - amount + 2), clamp(color.blue() - amount));
}

QColor GreyColor(const QColor &color, int level)
{
    const int grey = std::min((color.red() + color.green() + color.blue()) / 3 + level, 240);
    return QColor(grey, grey, grey);
}

QColor ContrastTextColor(const QColor &background, const QColor &fontColor)
{
    // Light means red plus blue above 300 or green above 200. For example, (200, 100, 150) sums to
    // 350 and keeps the font colour.
    if (background.red() + background.blue() > 300 || background.green() > 200)
        return fontColor;
    return LighterColor(background, 90);
}

} // namespace zk
