#include "zk/controls/Drawing.h"
#include "zk/controls/SystemColors.h"

#include <QPainter>
#include <QTest>

namespace {

const QColor kMagenta(255, 0, 255);
const QColor kGreen(0, 128, 0);
const QColor kBlue(0, 0, 200);

// A 4 x 4 picture: blue, with magenta in the bottom-left pixel and in the
// top-right 2 x 2 corner.
QImage PictureWithMagenta()
{
    QImage picture(4, 4, QImage::Format_RGB888);
    picture.fill(kBlue);
    picture.setPixelColor(0, 3, kMagenta);
    for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 4; ++x)
            picture.setPixelColor(x, y, kMagenta);
    return picture;
}

QImage Draw(const QImage &picture, zk::TransparentColor transparent, const QRect &destination)
{
    QImage target(10, 10, QImage::Format_RGB32);
    target.fill(kGreen);
    QPainter painter(&target);
    zk::StretchDrawTransparent(painter, picture, transparent, {}, destination);
    return target;
}

} // namespace

class TestDrawing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("rounded");
        QTest::newRow("0.5") << 0.5 << 0;
        QTest::newRow("1.5") << 1.5 << 2;
        QTest::newRow("2.5") << 2.5 << 2;
        QTest::newRow("-0.5") << -0.5 << 0;
        QTest::newRow("-1.5") << -1.5 << -2;
        QTest::newRow("below a half") << 2.4999 << 2;
        QTest::newRow("above a half") << 2.5001 << 3;
        QTest::newRow("254.5") << 254.5 << 254;
    }
    void roundHalfEven()
    {
        QFETCH(double, value);
        QFETCH(int, rounded);
        QCOMPARE(zk::RoundHalfEven(value), rounded);
    }

    void bottomLeftColourLeavesTheDestinationVisible()
    {
        const QImage target = Draw(PictureWithMagenta(), zk::TransparentColor::bottomLeft(), QRect(1, 1, 4, 4));
        QCOMPARE(target.pixelColor(1, 4), kGreen);      // the bottom-left pixel
        QCOMPARE(target.pixelColor(3, 1), kGreen);      // the magenta corner
        QCOMPARE(target.pixelColor(4, 2), kGreen);
        QCOMPARE(target.pixelColor(1, 1), kBlue);
        QCOMPARE(target.pixelColor(4, 4), kBlue);
        QCOMPARE(target.pixelColor(0, 0), kGreen);      // outside the picture
    }

    void stretchingDropsPixelsWithoutBlending()
    {
        const QImage target = Draw(PictureWithMagenta(), zk::TransparentColor::bottomLeft(), QRect(0, 0, 8, 8));
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool magenta = (x < 2 && y >= 6) || (x >= 4 && y < 4);
                QCOMPARE(target.pixelColor(x, y), magenta ? kGreen : kBlue);
            }
        }
    }

    void noTransparentColourCopiesEveryPixel()
    {
        const QImage target = Draw(PictureWithMagenta(), zk::TransparentColor::none(), QRect(0, 0, 0, 0));
        QCOMPARE(target.pixelColor(0, 3), kMagenta);
        QCOMPARE(target.pixelColor(0, 0), kBlue);
        QCOMPARE(target.pixelColor(4, 0), kGreen); // a zero destination takes the picture's size
    }

    void givenColourAndOneBitPictures()
    {
        const QImage target = Draw(PictureWithMagenta(), zk::TransparentColor::of(kBlue), QRect(0, 0, 4, 4));
        QCOMPARE(target.pixelColor(0, 0), kGreen);
        QCOMPARE(target.pixelColor(0, 3), kMagenta);

        QImage mono(2, 1, QImage::Format_Mono);
        mono.setColorTable({QColor(Qt::white).rgb(), QColor(Qt::black).rgb()});
        mono.setPixel(0, 0, 0);
        mono.setPixel(1, 0, 1);
        const QImage drawn = Draw(mono, zk::TransparentColor::of(kBlue), QRect(0, 0, 2, 1));
        QCOMPARE(drawn.pixelColor(0, 0), kGreen); // white is the one-bit picture's transparent colour
        QCOMPARE(drawn.pixelColor(1, 0), QColor(Qt::black));
    }

    void buttonFace_data()
    {
        QTest::addColumn<bool>("pressed");
        QTest::newRow("raised") << false;
        QTest::newRow("sunken") << true;
    }
    void buttonFace()
    {
        QFETCH(bool, pressed);
        QImage target(12, 8, QImage::Format_RGB32);
        target.fill(Qt::black);
        {
            QPainter painter(&target);
            zk::DrawButtonFace(painter, QRect(1, 1, 10, 6), pressed);
        }
        const QColor light = zk::SystemColor(zk::SysColor::BtnHighlight);
        const QColor shadow = zk::SystemColor(zk::SysColor::BtnShadow);
        QCOMPARE(target.pixelColor(1, 1), pressed ? shadow : light);
        QCOMPARE(target.pixelColor(5, 1), pressed ? shadow : light);
        QCOMPARE(target.pixelColor(1, 4), pressed ? shadow : light);
        QCOMPARE(target.pixelColor(10, 6), pressed ? light : shadow);
        QCOMPARE(target.pixelColor(5, 6), pressed ? light : shadow);
        QCOMPARE(target.pixelColor(10, 3), pressed ? light : shadow);
        QCOMPARE(target.pixelColor(5, 3), zk::SystemColor(zk::SysColor::BtnFace));
        QCOMPARE(target.pixelColor(0, 0), QColor(Qt::black));
        QCOMPARE(target.pixelColor(11, 7), QColor(Qt::black));
    }
};

QTEST_MAIN(TestDrawing)
#include "test_drawing.moc"
