/*
 * Holds a picture as RGB888 and cross-fades another picture of the same size into it in place, one
 * byte at a time.
 */
#include "EffectBitmap.h"

#include "Drawing.h"

#include <algorithm>

TEffectBmp::TEffectBmp(const QImage &picture)
    : m_image(picture.convertToFormat(QImage::Format_RGB888))
{
}

void TEffectBmp::Blend(const TEffectBmp &other, double factor)
{
    if (width() != other.width() || height() != other.height())
        return;
    factor = std::clamp(factor, 0.0, 1.0);
    // Each row holds 3 * width channel bytes; any padding at the end of a scan line is skipped.
    const int bytes = 3 * width();
    for (int y = 0; y < height(); ++y) {
        uchar *own = m_image.scanLine(y);
        const uchar *theirs = other.m_image.constScanLine(y);
        for (int i = 0; i < bytes; ++i) {
            // For example, factor 0.5 with own 10 and theirs 15 gives 12.5, which rounds to 12.
            const int mixed = zk::RoundHalfEven((1.0 - factor) * own[i] + factor * theirs[i]);
            own[i] = static_cast<uchar>(std::clamp(mixed, 0, 255));
        }
    }
}
