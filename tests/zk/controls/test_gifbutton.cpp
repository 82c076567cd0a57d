/*
 * Tests the fading picture button, the bitmap blend the fade relies on, and the click-sound player
 * that writes to a replaceable sound output. Fades are advanced by calling fadeStep directly, so
 * each test counts steps exactly. RecordingOutput takes the place of the sound output for as long
 * as it exists and records each play and stop. Paint tests grab the widget or its parent and read
 * single pixels, so sizes and colours are chosen to put each probe in a known region. The last
 * tests cover hover state after a modal dialog and design-time properties that are stored but
 * never drawn.
 */
#include "HoverEvents.h"
#include "zk/controls/EffectBitmap.h"
#include "zk/controls/GifButton.h"
#include "zk/controls/WavePlayer.h"

#include <QBuffer>
#include <QCursor>
#include <QDialog>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// Magenta marks the pixels that should let the parent show through; green is the parent's
// background, so a transparent pixel reads back as kGreen.
const QColor kMagenta(255, 0, 255);
const QColor kGreen(0, 128, 0);

QImage Filled(const QSize &size, const QColor &colour)
{
    // RGB888 has no alpha channel, so pixel comparisons depend only on red, green and blue.
    QImage image(size, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

// Runs the fade to its end, one timer step at a time; returns the steps taken.
int FadeToTheEnd(tZKGifButton &button)
{
    // The cap of 100 keeps a fade that never ends from hanging the test. The count includes the
    // final call that ends the fade, which is why a fade of eleven steps returns 12.
    int steps = 0;
    while (button.isFading() && steps < 100) {
        button.fadeStep();
        ++steps;
    }
    return steps;
}

// Records what the players hand to the sound output.
class RecordingOutput final : public SoundOutput {
public:
    // The recorder is installed while it exists and removed in the destructor, so nothing is left
    // pointing at a destroyed recorder once the test returns.
    RecordingOutput() { SoundOutput::install(this); }
    ~RecordingOutput() override { SoundOutput::install(nullptr); }
    // Each play is kept as a pair of the bytes and the flags, so a test can check both what was
    // played and how.
    void play(const QByteArray &wav, int flags) override { played << qMakePair(wav, flags); }
    void stop() override { ++stops; }
    QList<QPair<QByteArray, int>> played;
    int stops = 0;
};

} // namespace

class TestGifButton : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Worked rows: 0 + (1 - 0) * 0.5 = 0.5 rounds to the even 0; 0 + 3 * 0.5 = 1.5 rounds to 2; 10
    // + (20 - 10) * 0.25 = 12.5 rounds to 12. The factor is clamped to [0, 1], so 1.5 yields 20
    // and -1 yields 10. A factor a hair above 1 must also give exactly 200, with no overshoot.
    void blend_data()
    {
        QTest::addColumn<int>("own");
        QTest::addColumn<int>("other");
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("mixed");
        QTest::newRow("half of 1 rounds to even 0") << 0 << 1 << 0.5 << 0;
        QTest::newRow("half of 3 rounds to even 2") << 0 << 3 << 0.5 << 2;
        QTest::newRow("12.5 rounds to 12") << 10 << 20 << 0.25 << 12;
        QTest::newRow("factor above 1 is 1") << 10 << 20 << 1.5 << 20;
        QTest::newRow("factor below 0 is 0") << 10 << 20 << -1.0 << 10;
        QTest::newRow("white stays white") << 255 << 255 << 0.3 << 255;
        QTest::newRow("just above 1 after ten steps") << 40 << 200 << 1.0999999999999999 << 200;
    }
    void blend()
    {
        QFETCH(int, own);
        QFETCH(int, other);
        QFETCH(double, factor);
        QFETCH(int, mixed);
        TEffectBmp a(Filled(QSize(3, 2), QColor(own, own, own)));
        // Blue is set to 255 - other so it differs from red and green; only red and green are
        // checked below.
        const TEffectBmp b(Filled(QSize(3, 2), QColor(other, other, 255 - other)));
        a.Blend(b, factor);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                QCOMPARE(a.image().pixelColor(x, y).red(), mixed);
                QCOMPARE(a.image().pixelColor(x, y).green(), mixed);
            }
        }
    }

    void blendOfAnotherSizeChangesNothing()
    {
        TEffectBmp a(Filled(QSize(3, 2), QColor(10, 10, 10)));
        // 3x2 and 2x3 have the same pixel count but a different shape; the test expects the blend
        // to leave the target untouched.
        a.Blend(TEffectBmp(Filled(QSize(2, 3), Qt::white)), 0.5);
        QCOMPARE(a.image().pixelColor(0, 0), QColor(10, 10, 10));
    }

    void fadeInTakesElevenPaintedSteps()
    {
        tZKGifButton button;
        button.setUpGlyph(Filled(QSize(20, 20), Qt::black));
        button.setActiveGlyph(Filled(QSize(20, 20), Qt::white));
        // Enter and Leave come from HoverEvents.h.
        Enter(button);
        QVERIFY(button.isFading());
        QCOMPARE(FadeToTheEnd(button), 12); // eleven steps up, then the one that stops
        QCOMPARE(button.fadeLevel(), 1.0);
        Leave(button);
        // The fade back down also takes eleven steps plus the stopping call.
        QCOMPARE(FadeToTheEnd(button), 12);
        QCOMPARE(button.fadeLevel(), 0.0);
    }

    void leavingMidFadeReversesFromTheLevelReached()
    {
        tZKGifButton button;
        Enter(button);
        for (int i = 0; i < 4; ++i)
            button.fadeStep();
        const double reached = button.fadeLevel();
        // After four steps the level lies near 0.4, which is about 0.1 per step and matches eleven
        // steps to 1.0.
        QVERIFY(reached > 0.35 && reached < 0.45);
        Leave(button);
        button.fadeStep();
        QVERIFY(button.fadeLevel() < reached);
        // One step after Leave, the level must still be above 0.25. The fade reverses from the
        // level it reached and does not jump to either end.
        QVERIFY(button.fadeLevel() > 0.25);
        FadeToTheEnd(button);
        QCOMPARE(button.fadeLevel(), 0.0);
    }

    void clickNeedsTheReleaseInside()
    {
        tZKGifButton button;
        button.resize(40, 40);
        button.show();
        QSignalSpy clicked(&button, &tZKGifButton::clicked);
        QSignalSpy released(&button, &tZKGifButton::released);
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
        // The release at x = 60 lies outside the 40x40 button, so released fires but clicked does
        // not.
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(60, 10));
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(released.count(), 1);
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(released.count(), 2);
    }

    void pressStopsTheFadeOnlyWithADownPicture()
    {
        tZKGifButton button;
        button.resize(40, 40);
        button.show();
        Enter(button);
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
        // Without a down picture, a press leaves the hover fade running.
        QVERIFY(button.isFading());
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(10, 10));

        button.setDownGlyph(Filled(QSize(40, 40), Qt::red));
        // Enter is sent again after the first release so the second press starts from a hovered
        // state.
        Enter(button);
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!button.isFading());
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(10, 10));
        // With a down picture the press ends the fade, and the level stands at 1.0 after release.
        QCOMPARE(button.fadeLevel(), 1.0);
    }

    void paintsOverItsParentWithTransparentPictures()
    {
        QWidget parent;
        parent.resize(60, 60);
        QPalette palette = parent.palette();
        palette.setColor(QPalette::Window, kGreen);
        parent.setPalette(palette);
        parent.setAutoFillBackground(true);
        tZKGifButton button(&parent);
        // The button covers parent pixels 10..39 in each direction, so parent (x, y) maps to
        // button (x - 10, y - 10).
        button.setGeometry(10, 10, 30, 30);
        button.setTransparent(true);
        button.setGlyphsTransparent(true);
        QImage up = Filled(QSize(20, 20), Qt::blue);
        // The magenta block is the up picture's lower-left quarter: x 0..9, y 10..19.
        for (int y = 10; y < 20; ++y)
            for (int x = 0; x < 10; ++x)
                up.setPixelColor(x, y, kMagenta);
        QImage active = Filled(QSize(40, 40), Qt::yellow);
        // The active picture is 40x40, larger than the 20x20 up picture. (0,19) and (0,39) are
        // both magenta, so the bottom-left corner is magenta whether the picture is cut to 20 rows
        // or not.
        active.setPixelColor(0, 39, kMagenta);
        active.setPixelColor(0, 19, kMagenta);
        button.setUpGlyph(up);
        button.setActiveGlyph(active);
        parent.show();

        QImage shot = parent.grab().toImage();
        // Parent (12,25) is button (2,15), inside the magenta quarter of the up picture.
        QCOMPARE(shot.pixelColor(12, 25), kGreen); // magenta of the up picture
        QCOMPARE(shot.pixelColor(25, 12), QColor(Qt::blue));
        // Parent (35,35) is button (25,25), outside the 20x20 picture, where the transparent
        // button shows the parent.
        QCOMPARE(shot.pixelColor(35, 35), kGreen); // the button beyond its picture

        Enter(button);
        FadeToTheEnd(button);
        shot = parent.grab().toImage();
        QCOMPARE(shot.pixelColor(25, 12), QColor(Qt::yellow));
        QCOMPARE(shot.pixelColor(12, 12), QColor(Qt::yellow));
        // Button (25,25) lies inside the 40x40 active picture, yet green is expected: the fully
        // faded picture is drawn only over the up picture's 20x20 area.
        QCOMPARE(shot.pixelColor(35, 35), kGreen); // the larger active picture is cropped
        // Parent (10,29) is button (0,19), the magenta bottom-left pixel of the cropped active
        // picture.
        QCOMPARE(shot.pixelColor(10, 29), kGreen); // blended bottom-left colour stays transparent
    }

    void withoutBothPicturesOnlyTheBackgroundShows()
    {
        tZKGifButton button;
        button.resize(20, 20);
        button.setColor(Qt::red);
        button.setUpGlyph(Filled(QSize(20, 20), Qt::blue));
        const QImage shot = button.grab().toImage();
        // With only an up picture and no active picture, the grab shows the button colour, not the
        // blue picture.
        QCOMPARE(shot.pixelColor(5, 5), QColor(Qt::red));
    }

    void soundsAreCopiedAndPlayedOnTheOutput()
    {
        RecordingOutput output;
        // The explicit length 16 keeps the embedded zero bytes in the array.
        const QByteArray bytes("RIFF\x24\0\0\0WAVEfmt ", 16);
        TepWave copy;
        {
            // The source is destroyed at the end of this block, so the comparison below checks
            // that the copy holds the bytes itself.
            TepWave source;
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            source.LoadFromStream(buffer);
            QVERIFY(source.modified());
            copy.Assign(&source);
        }
        QCOMPARE(copy.data(), bytes);

        // The player is created with new so it can be deleted while the button still refers to it.
        auto *player = new TepWavePlayer;
        player->setWave(copy);
        player->setOptions({TepWavePlayOpt::wpoAsync, TepWavePlayOpt::wpoNoDefault});
        QSignalSpy before(player, &TepWavePlayer::BeforePlay);
        QSignalSpy after(player, &TepWavePlayer::AfterPlay);
        tZKGifButton button;
        button.resize(20, 20);
        button.show();
        button.setClickSound(player);
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(output.played.size(), 1);
        QCOMPARE(output.played[0].first, bytes);
        // 1 | 2 are the flags the test expects for the wpoAsync and wpoNoDefault options.
        QCOMPARE(output.played[0].second, 1 | 2);

        player->Enabled = false;
        player->Play();
        QCOMPARE(output.played.size(), 1);
        // Counts of 2 include the click. A disabled player still emits BeforePlay and AfterPlay
        // but sends nothing to the output.
        QCOMPARE(before.count(), 2);
        QCOMPARE(after.count(), 2);

        delete player;
        // Deleting the player stops the output once and clears the button's click sound, so the
        // next click plays nothing.
        QCOMPARE(output.stops, 1);
        QVERIFY(!button.ClickSound());
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(output.played.size(), 1);
    }

    // A click opens a modal dialog, which takes the mouse, and the dialog is
    // closed by Esc: the button is lit when the pointer is over it then, and
    // dark when the pointer left it while the dialog was up (its window is
    // told nothing of the mouse meanwhile). Lit, it goes dark when the
    // pointer leaves it afterwards.
    void afterADialogClosedByAKeyTheButtonIsLitWhereThePointerIs_data()
    {
        QTest::addColumn<bool>("downPicture");
        QTest::addColumn<bool>("pointerStays");
        QTest::newRow("pointer stays") << false << true;
        QTest::newRow("pointer stays, down picture") << true << true;
        QTest::newRow("pointer moved off") << false << false;
        QTest::newRow("pointer moved off, down picture") << true << false;
    }
    void afterADialogClosedByAKeyTheButtonIsLitWhereThePointerIs()
    {
        QFETCH(bool, downPicture);
        QFETCH(bool, pointerStays);
        QWidget window;
        window.resize(200, 100);
        auto *button = new tZKGifButton(&window);
        button->setGeometry(10, 10, 40, 40);
        button->setUpGlyph(Filled(QSize(40, 40), Qt::black));
        button->setActiveGlyph(Filled(QSize(40, 40), Qt::white));
        if (downPicture)
            button->setDownGlyph(Filled(QSize(40, 40), Qt::red));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint over(20, 20); // on the button
        const QPoint beside(150, 50); // in the window, off the button
        // The helper moves both the real cursor and the widget's mouse position, so the hover
        // state and the screen pointer agree.
        const auto movePointer = [&](QWidget *widget, QPoint at) {
            QCursor::setPos(widget->mapToGlobal(at));
            QTest::mouseMove(widget, at);
        };
        movePointer(button, over);
        QTRY_VERIFY(button->underMouse());
        FadeToTheEnd(*button);
        QCOMPARE(button->fadeLevel(), 1.0);

        bool closed = false;
        connect(button, &tZKGifButton::clicked, &window, [&] {
            QDialog dialog(&window);
            dialog.setGeometry(QRect(window.mapToGlobal(QPoint(100, 0)), QSize(80, 40)));
            // A zero-delay timer runs once exec has started its own event loop, so the key press
            // reaches the dialog while it is modal.
            QTimer::singleShot(0, &dialog, [&] {
                if (!pointerStays)
                    movePointer(&window, beside);
                QTest::keyClick(&dialog, Qt::Key_Escape);
            });
            closed = dialog.exec() == QDialog::Rejected;
        });
        QTest::mouseClick(button, Qt::LeftButton, {}, over);
        QVERIFY(closed);
        FadeToTheEnd(*button);
        // Lit only when the pointer stayed on the button; after it moved off while the dialog was
        // up, the button fades out.
        QCOMPARE(button->fadeLevel(), pointerStays ? 1.0 : 0.0);

        // The pointer is moved 10 px lower, still off the button, so a lit button gets a move away
        // from it and fades out.
        movePointer(&window, beside + QPoint(0, 10));
        FadeToTheEnd(*button);
        QCOMPARE(button->fadeLevel(), 0.0);
    }

    void designPropertiesAreKeptButNeverDrawn()
    {
        tZKGifButton button;
        QCOMPARE(button.property("caption").toString(), QString());
        QCOMPARE(button.property("VersionID").toInt(), 0);
        QImage up(4, 4, QImage::Format_RGB32);
        up.fill(Qt::blue);
        // setProperty returns true only for a declared property, so this confirms UpGlyph is
        // exposed as one.
        QVERIFY(button.setProperty("UpGlyph", up));
        QCOMPARE(button.UpGlyph(), up);
        QCOMPARE(button.property("UpGlyph").value<QImage>(), up);
        for (const char *name : {"ActiveGlyph", "DownGlyph", "GlyphsTransparent", "Interval"})
            QVERIFY2(button.property(name).isValid(), name);

        button.resize(40, 40);
        const QImage before = button.grab().toImage();
        QVERIFY(button.setProperty("caption", QStringLiteral("借阅")));
        QVERIFY(button.setProperty("VersionID", 3));
        QCOMPARE(button.caption(), QStringLiteral("借阅"));
        QCOMPARE(button.VersionID(), 3);
        // Caption and VersionID are stored and can be read back, but the grab is unchanged, pixel
        // for pixel.
        QCOMPARE(button.grab().toImage(), before);
    }
};

QTEST_MAIN(TestGifButton)
#include "test_gifbutton.moc"
