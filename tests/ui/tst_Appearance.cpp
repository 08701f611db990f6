/*
 * Checks ProgramIcon in two ways. First, the icon must offer exactly the square sizes a window may
 * ask for. Second, at the larger sizes its picture must have a fully transparent corner, a large
 * share of dark opaque pixels and a smaller share of near-white ones. Only pixels with alpha of at
 * least 250 are counted.
 */
#include "ui/Appearance.h"

#include <QImage>
#include <QTest>
#include <algorithm>

class TestAppearance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void programIconComesAtEverySizeAWindowUses();
    void programIconShowsDarkGearsWithWhiteOutlines_data();
    void programIconShowsDarkGearsWithWhiteOutlines();
};

void TestAppearance::programIconComesAtEverySizeAWindowUses() {
    QList<int> sides;
    for (QSize size : ProgramIcon().availableSizes()) {
        QCOMPARE(size.height(), size.width());
        sides << size.width();
    }
    // The sides are sorted so the comparison does not depend on the order in which the icon lists
    // its sizes.
    std::ranges::sort(sides);
    QCOMPARE(sides, (QList<int>{16, 24, 32, 48, 64, 128, 256}));
}

void TestAppearance::programIconShowsDarkGearsWithWhiteOutlines_data() {
    QTest::addColumn<int>("side");
    // Below 48 pixels the white outlines are thinner than a pixel and blend into grey.
    for (int side : {48, 128, 256})
        QTest::addRow("%d", side) << side;
}

void TestAppearance::programIconShowsDarkGearsWithWhiteOutlines() {
    QFETCH(int, side);
    const QImage image = ProgramIcon().pixmap(side, side).toImage();
    QCOMPARE(image.size(), QSize(side, side));
    // The top-left corner must be fully transparent, so the picture does not fill its square.
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    int dark = 0;
    int white = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (colour.alpha() < 250)
                continue;
            dark += colour.value() < 80;
            // Near-white needs both high value and low saturation, so light but tinted pixels do
            // not count.
            white += colour.value() > 230 && colour.hsvSaturation() < 30;
        }
    }
    // For side 48 the area is 2304, so at least 288 dark and, after integer division, 57 white
    // pixels are needed.
    const int area = side * side;
    QVERIFY2(dark >= area / 8, qPrintable(QString::number(dark)));
    QVERIFY2(white >= area / 40, qPrintable(QString::number(white)));
}

QTEST_MAIN(TestAppearance)
#include "tst_Appearance.moc"
