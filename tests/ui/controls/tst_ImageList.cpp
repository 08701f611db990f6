/*
 * Checks the icons that ImageList1 hands out by position. Each listed position must give a
 * non-null icon, drawn at 16 pixels and at twice the density, with enough fully opaque pixels and
 * enough of those in an expected tint. Every other position, whether a gap in the list or one
 * outside it, must give a null icon. HasTint classifies one pixel's colour, and the two data
 * functions feed positions and tints to the two checks as Qt Test rows.
 */
#include "ui/controls/ImageList.h"

#include <QImage>
#include <QTest>

namespace {

enum class Tint { Red, Green, Blue, White };

// Reads Qt's HSV form, where hue runs from 0 to 359 and saturation and value from 0 to 255. A
// coloured tint also needs saturation of at least 120 and value of at least 100, so dark or
// greyish pixels of the right hue do not count. For example, pure red (255, 0, 0) has hue 0,
// saturation 255 and value 255, so it passes as Red.
bool HasTint(QColor colour, Tint tint) {
    const int hue = colour.hsvHue();
    const bool vivid = colour.hsvSaturation() >= 120 && colour.value() >= 100;
    switch (tint) {
    case Tint::Red:
        // Red sits at both ends of the hue circle, so hues near 0 and near 359 are both accepted.
        return vivid && (hue <= 15 || hue >= 345);
    case Tint::Green:
        return vivid && hue >= 90 && hue <= 150;
    case Tint::Blue:
        return vivid && hue >= 200 && hue <= 240;
    case Tint::White:
        // Greys and whites have no hue in Qt (hsvHue gives -1), so only saturation and value
        // decide here.
        return colour.hsvSaturation() <= 30 && colour.value() >= 230;
    }
    return false;
}

} // namespace

class TestImageList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listedPicturesShowTheirColours_data();
    void listedPicturesShowTheirColours();
    void placesWithoutAPictureGiveNullIcons_data();
    void placesWithoutAPictureGiveNullIcons();
};

// Each row pairs a position with the tint its picture should show. Together with the null-icon
// rows, these rows cover every position from -1 to 18.
void TestImageList::listedPicturesShowTheirColours_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<Tint>("tint");
    QTest::newRow("question mark") << 0 << Tint::Blue;
    QTest::newRow("letter i") << 1 << Tint::Blue;
    QTest::newRow("page of text") << 2 << Tint::White;
    QTest::newRow("clock") << 4 << Tint::White;
    QTest::newRow("curved arrow") << 6 << Tint::Blue;
    QTest::newRow("cross on a disc") << 8 << Tint::Red;
    QTest::newRow("landscape") << 10 << Tint::Green;
    QTest::newRow("folder with cross") << 11 << Tint::Red;
    QTest::newRow("window with cross") << 12 << Tint::Red;
    QTest::newRow("page with cross") << 14 << Tint::Red;
    QTest::newRow("page with arrow") << 15 << Tint::Green;
    QTest::newRow("handheld with plus") << 16 << Tint::Green;
    QTest::newRow("handheld with cross") << 17 << Tint::Red;
}

void TestImageList::listedPicturesShowTheirColours() {
    QFETCH(int, index);
    QFETCH(Tint, tint);
    const QIcon icon = ImageList1(index);
    QVERIFY(!icon.isNull());
    // Drawn for 16 pixels, and for screens of twice the density at 32 rather than scaled up.
    for (int density : {1, 2}) {
        const QImage image = icon.pixmap(QSize(16, 16), density).toImage();
        QCOMPARE(image.size(), QSize(16, 16) * density);
        QCOMPARE(image.devicePixelRatio(), density);
        // The thresholds scale with the pixel count. At density 2 the image has 1024 pixels, so at
        // least 128 must be opaque and 32 tinted, four times the 32 and 8 needed at density 1.
        const int area = density * density;
        int opaque = 0;
        int tinted = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor colour = image.pixelColor(x, y);
                // Pixels with alpha under 250, such as anti-aliased edges, count as neither opaque
                // nor tinted.
                if (colour.alpha() < 250)
                    continue;
                ++opaque;
                // The bool adds as 0 or 1.
                tinted += HasTint(colour, tint);
            }
        }
        // On failure the message is the count that fell short.
        QVERIFY2(opaque >= 32 * area, qPrintable(QString::number(opaque)));
        QVERIFY2(tinted >= 8 * area, qPrintable(QString::number(tinted)));
    }
}

void TestImageList::placesWithoutAPictureGiveNullIcons_data() {
    QTest::addColumn<int>("index");
    // Each row is named by its index, so a failure names the position directly.
    for (int index : {3, 5, 7, 9, 13, -1, 18})
        QTest::addRow("%d", index) << index;
}

void TestImageList::placesWithoutAPictureGiveNullIcons() {
    QFETCH(int, index);
    QVERIFY(ImageList1(index).isNull());
}

QTEST_MAIN(TestImageList)
#include "tst_ImageList.moc"
