#pragma once
#include <QImage>

// A 24-bit picture for the picture button's fade: three bytes per pixel in
// red, green, blue order.
class TEffectBmp {
public:
    explicit TEffectBmp(const QImage &picture);

    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    const QImage &image() const { return m_image; }

    // Mixes the other picture into this one: (1 - factor) * own + factor *
    // other per channel, rounded half to even. The factor is clamped to 0..1;
    // pictures of different sizes are left alone.
    void Blend(const TEffectBmp &other, double factor);

private:
    QImage m_image;
};
