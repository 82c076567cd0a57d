/*
 * Maps one window-design font family to an installed family; the lookup happens once per process
 * and its result is cached.
 */
#include "Fonts.h"

#include <QFontDatabase>

namespace zk {

namespace {

QString installedChineseFamily()
{
    // The static lambda runs on the first call only, so fonts installed later are not seen. It
    // tries a fixed preferred list first, then the first family the database lists for simplified
    // Chinese, and gives an empty string if there is none.
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const char *preferred : {"AR PL UMing CN", "AR PL UMing TW", "WenQuanYi Micro Hei"}) {
            if (families.contains(QLatin1String(preferred)))
                return QString::fromLatin1(preferred);
        }
        const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
        return chinese.isEmpty() ? QString() : chinese.first();
    }();
    return family;
}

} // namespace

QString MapFontFamily(const QString &designFamily)
{
    if (designFamily == QStringLiteral("宋体")) {
        const QString installed = installedChineseFamily();
        // When nothing is found, the design name is kept for Qt's font matcher.
        return installed.isEmpty() ? designFamily : installed;
    }
    return designFamily;
}

QFont DesignFont(const QString &designFamily, int pixelSize)
{
    QFont font(MapFontFamily(designFamily));
    // The size is in pixels, not points, so it does not scale with screen resolution.
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace zk
