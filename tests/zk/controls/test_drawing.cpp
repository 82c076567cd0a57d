/*
 * Checks the drawing and text helpers by painting into small in-memory images and reading single
 * pixels back. Draw paints a picture under a transparent-colour rule onto a green 10 x 10 target,
 * so a green pixel inside the destination means that pixel was left out. Each `_data` method feeds
 * rows to the test of the same name by QTest's naming rule. The caption test changes a global
 * language mode and sets it back to 0, because each row starts by checking it is 0.
 */
#include "zk/controls/Drawing.h"
#include "zk/controls/SystemColors.h"
#include "zk/controls/TextUtils.h"

#include <QLabel>
#include <QPainter>
#include <QTest>

namespace {

// Three distinct colours, so one pixel read shows whether it came from the picture, its
// transparent part or the untouched target.
const QColor kMagenta(255, 0, 255);
const QColor kGreen(0, 128, 0);
const QColor kBlue(0, 0, 200);

// A 4 x 4 picture: blue, with magenta in the bottom-left pixel and in the
// top-right 2 x 2 corner.
QImage PictureWithMagenta()
{
    // Magenta sits at (0, 3) and in x 2..3, y 0..1; everything else is blue.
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
    // Filled green so that anything still green inside the destination shows the picture was
    // treated as transparent there.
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
        // Exact halves go to the even neighbour (0.5 to 0, 1.5 to 2, 2.5 to 2, -1.5 to -2, 254.5
        // to 254); values just off a half round normally.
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
        // With the picture placed at (1, 1), its pixel (0, 3) lands at (1, 4) and its magenta
        // corner covers x 3..4, y 1..2. The bottom-left rule makes magenta clear, so all of these
        // show green.
        const QImage target = Draw(PictureWithMagenta(), zk::TransparentColor::bottomLeft(), QRect(1, 1, 4, 4));
        QCOMPARE(target.pixelColor(1, 4), kGreen); // the bottom-left pixel
        QCOMPARE(target.pixelColor(3, 1), kGreen); // the magenta corner
        QCOMPARE(target.pixelColor(4, 2), kGreen);
        QCOMPARE(target.pixelColor(1, 1), kBlue);
        QCOMPARE(target.pixelColor(4, 4), kBlue);
        QCOMPARE(target.pixelColor(0, 0), kGreen); // outside the picture
    }

    void stretchingDropsPixelsWithoutBlending()
    {
        // Stretching 4 to 8 doubles each pixel. The magenta at (0, 3) covers x 0..1, y 6..7, and
        // the corner covers x 4..7, y 0..3. Every other pixel must be pure blue, with no blended
        // edges.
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
        // With no transparent colour, magenta is copied as is. The zero destination draws at the
        // picture's 4 x 4, so (4, 0) stays green.
        const QImage target = Draw(PictureWithMagenta(), zk::TransparentColor::none(), QRect(0, 0, 0, 0));
        QCOMPARE(target.pixelColor(0, 3), kMagenta);
        QCOMPARE(target.pixelColor(0, 0), kBlue);
        QCOMPARE(target.pixelColor(4, 0), kGreen); // a zero destination takes the picture's size
    }

    void givenColourAndOneBitPictures()
    {
        // Naming blue makes blue clear and leaves magenta drawn.
        const QImage target = Draw(PictureWithMagenta(), zk::TransparentColor::of(kBlue), QRect(0, 0, 4, 4));
        QCOMPARE(target.pixelColor(0, 0), kGreen);
        QCOMPARE(target.pixelColor(0, 3), kMagenta);

        // Index 0 is white and index 1 black, so the first pixel is white and the second black;
        // blue, the colour asked for, plays no part here.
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
        // The face rectangle covers x 1..10, y 1..6. Top and left edges take the highlight and
        // bottom and right the shadow when raised, and the reverse when pressed. The inside is
        // BtnFace and the corners outside stay black.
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

    void simplifiedCaptionsBecomeTraditional_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("converted");
        QTest::newRow("characters") << u"图书馆简体中文"_qs << u"圖書館簡體中文"_qs;
        QTest::newRow("ASCII stays") << u"Book 12 (x)"_qs << u"Book 12 (x)"_qs;
        QTest::newRow("full-width space stays") << u"借书　还书"_qs << u"借書　還書"_qs;
        QTest::newRow("traditional stays") << u"圖書"_qs << u"圖書"_qs;
    }
    void simplifiedCaptionsBecomeTraditional()
    {
        QFETCH(QString, text);
        QFETCH(QString, converted);
        QCOMPARE(zk::GbToBig5(text), converted);
        // Mode 0 leaves a caption as given, mode 3 converts it and mode 2 does not. The mode is
        // reset to 0 at the end because the next row checks it first.
        QCOMPARE(zk::LanguageMode(), 0);
        QCOMPARE(zk::ConvertCaption(text), text);
        zk::SetLanguageMode(3);
        QCOMPARE(zk::ConvertCaption(text), converted);
        zk::SetLanguageMode(2);
        QCOMPARE(zk::ConvertCaption(text), text);
        zk::SetLanguageMode(0);
    }

    void textAndFontMeasures()
    {
        QFont font;
        font.setPixelSize(16);
        font.setKerning(false);
        const QFontMetrics metrics(font);
        const QString mixed = u"ab图书Cd"_qs;
        // With kerning off, the summed per-character advances should equal DbcsTextWidth for mixed
        // ASCII and CJK text; an empty string gives 0.
        int sum = 0;
        for (const QChar c : mixed)
            sum += metrics.horizontalAdvance(c);
        QCOMPARE(zk::DbcsTextWidth(metrics, mixed), sum);
        QCOMPARE(zk::DbcsTextWidth(metrics, QString()), 0);

        const int height = metrics.height();
        // The line height is the font height plus an eighth of it, rounded half-even: a height of
        // 19 gives 19 + round(2.375) = 21.
        QCOMPARE(zk::FontLineHeight(font), height + zk::RoundHalfEven(height / 8.0));
        QCOMPARE(zk::FontAverageCharWidth(font), metrics.averageCharWidth());
        QCOMPARE(zk::GetFontMetrics(font).height(), height);
        // A QRect built from two points includes both, so the width is 12 - 3 + 1 = 10 and the
        // height is 24 - 4 + 1 = 21.
        QCOMPARE(zk::RectWidth(QRect(QPoint(3, 4), QPoint(12, 24))), 10);
        QCOMPARE(zk::RectHeight(QRect(QPoint(3, 4), QPoint(12, 24))), 21);
        quint16 first = 1, second = 0xBEEF;
        zk::SwapWords(first, second);
        QCOMPARE(first, quint16(0xBEEF));
        QCOMPARE(second, quint16(1));
    }

    void flatBorderAndBitmapInRect()
    {
        QImage canvas(20, 10, QImage::Format_RGB32);
        canvas.fill(Qt::black);
        {
            QPainter painter(&canvas);
            // A raised flat border paints BtnFace over the outer two pixels on every side, as the
            // sampled points show, and leaves (2, 2) black; the false form paints the Window
            // colour instead.
            zk::FlatBorder(painter, canvas.rect(), true);
        }
        for (const QPoint &at : {QPoint(0, 0), QPoint(1, 5), QPoint(19, 9), QPoint(18, 4), QPoint(10, 8)})
            QCOMPARE(canvas.pixelColor(at), zk::SystemColor(zk::SysColor::BtnFace));
        QCOMPARE(canvas.pixelColor(2, 2), QColor(Qt::black));
        {
            QPainter painter(&canvas);
            zk::FlatBorder(painter, canvas.rect(), false);
        }
        QCOMPARE(canvas.pixelColor(0, 0), zk::SystemColor(zk::SysColor::Window));

        // The bottom-left pixel (0, 1) is magenta, which makes magenta clear. Only the green pixel
        // (1, 0) is drawn; scaled 2 x 2 into the 4 x 4 at (2, 2), it covers x 4..5, y 2..3.
        QImage picture(2, 2, QImage::Format_RGB32);
        picture.fill(Qt::magenta);
        picture.setPixelColor(1, 0, Qt::green);
        QImage target(8, 8, QImage::Format_RGB32);
        target.fill(Qt::white);
        {
            QPainter painter(&target);
            zk::DrawBitmapInRect(painter, 2, 2, zk::TransparentColor::bottomLeft(), picture, QRect(0, 0, 2, 2), 4, 4);
        }
        QCOMPARE(target.pixelColor(2, 2), QColor(Qt::white));
        QCOMPARE(target.pixelColor(5, 3), QColor(Qt::green));
        QCOMPARE(target.pixelColor(7, 7), QColor(Qt::white));
    }

    void broadcastReachesEveryChildOfTheParent()
    {
        // Records the broadcasts it is sent.
        class Listener final : public QLabel {
        public:
            using QLabel::QLabel;
            QList<std::pair<int, qintptr>> heard;
            QWidget *from = nullptr;

        protected:
            // Records each broadcast with its sender and accepts it; every other event goes to
            // QLabel as usual.
            bool event(QEvent *event) override
            {
                if (event->type() == zk::TBroadcastEvent::eventType()) {
                    const auto *broadcast = static_cast<zk::TBroadcastEvent *>(event);
                    heard.append({broadcast->message(), broadcast->parameter()});
                    from = broadcast->sender();
                    return true;
                }
                return QLabel::event(event);
            }
        };
        QWidget parent;
        auto *first = new Listener(&parent);
        auto *second = new Listener(&parent);
        auto *grandChild = new Listener(second);
        // BroadcastToParent reaches each direct child of the sender's parent, the sender included
        // (first hears one), but not grandchildren.
        zk::BroadcastToParent(first, 0x0B01, 42);
        QCOMPARE(first->heard.size(), 1);
        QCOMPARE(second->heard, (QList<std::pair<int, qintptr>>{{0x0B01, 42}}));
        QCOMPARE(second->from, first);
        QVERIFY(grandChild->heard.isEmpty());
    }
};

QTEST_MAIN(TestDrawing)
#include "test_drawing.moc"
