#pragma once
#include <QFont>
#include <QString>

namespace zk {

// The installed family that stands in for a family named in a window design:
// "宋体" becomes AR PL UMing, or else any installed font with Chinese
// characters; other families are kept and left to the font matcher.
QString MapFontFamily(const QString &designFamily);

// A font of the design's family and height in pixels, mapped as above.
QFont DesignFont(const QString &designFamily, int pixelSize);

} // namespace zk
