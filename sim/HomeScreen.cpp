/*
 * Paints a fixed 320 by 240 picture of the home screen in layers: a gradient wallpaper, a dark
 * status strip with signal bars, a battery and a small clock, a large centred clock, then a grid
 * of at most twelve icons. Each icon's colour comes from a hash of the application's name, so the
 * same list gives the same picture on every run. Later layers cover earlier ones, so the call
 * order in PaintHomeScreen matters.
 */
#include "HomeScreen.h"

#include "PixelFont.h"
#include "PseudoRandom.h"

#include <QPainter>

namespace {

constexpr QSize ScreenSize(320, 240);
constexpr int StripHeight = 18;
constexpr int IconSize = 36;
constexpr int IconPitch = 50;
constexpr int IconsPerRow = 6;
constexpr int IconRows = 2;
constexpr int IconsTop = 132;

// Fills one-pixel rows with a linear blend: t is 0 on the top row and 1 on row 239.
void PaintWallpaper(QPainter& painter) {
    const QColor top(18, 36, 88);
    const QColor bottom(28, 128, 136);
    for (int y = 0; y < ScreenSize.height(); ++y) {
        const double t = double(y) / (ScreenSize.height() - 1);
        painter.fillRect(0, y, ScreenSize.width(), 1,
                         QColor::fromRgbF(top.redF() + t * (bottom.redF() - top.redF()),
                                          top.greenF() + t * (bottom.greenF() - top.greenF()),
                                          top.blueF() + t * (bottom.blueF() - top.blueF())));
    }
}

void PaintStatusStrip(QPainter& painter, const QString& clock) {
    painter.fillRect(0, 0, ScreenSize.width(), StripHeight, QColor(14, 14, 22));
    // Four bars with heights 4, 7, 10 and 13, their bottoms aligned 3 pixels above the strip's
    // lower edge.
    for (int bar = 0; bar < 4; ++bar) {
        const int height = 4 + bar * 3;
        painter.fillRect(6 + bar * 5, StripHeight - 3 - height, 3, height, Qt::white);
    }
    // The battery's body, then its terminal nub, then the green charge inside the body.
    painter.fillRect(40, 5, 22, 9, Qt::white);
    painter.fillRect(62, 7, 2, 5, Qt::white);
    painter.fillRect(42, 7, 14, 5, QColor(80, 200, 90));
    const int scale = 2;
    // Right-aligned 6 pixels from the edge: "12:34" at scale 2 is (5·4−1)·2 = 38 pixels wide, so
    // it starts at x 276.
    DrawPixelText(painter, {ScreenSize.width() - 6 - PixelTextWidth(clock, scale), 4}, clock, scale,
                  Qt::white);
}

void PaintClock(QPainter& painter, const QString& clock) {
    const int scale = 9;
    // Centred horizontally: "12:34" at scale 9 is 171 pixels wide, so it starts at x (320−171)/2 =
    // 74.
    const QPoint topLeft((ScreenSize.width() - PixelTextWidth(clock, scale)) / 2, StripHeight + 28);
    // The translucent shadow is drawn first, 3 pixels down and right, so the text covers it.
    DrawPixelText(painter, topLeft + QPoint(3, 3), clock, scale, QColor(0, 0, 0, 90));
    DrawPixelText(painter, topLeft, clock, scale, QColor(245, 245, 250));
}

void PaintIcons(QPainter& painter, const QStringList& applications) {
    // Centres the grid: (320 − 5·50 − 36)/2 = 17. Applications beyond twelve get no icon.
    const int left = (ScreenSize.width() - (IconsPerRow - 1) * IconPitch - IconSize) / 2;
    const qsizetype count = qMin<qsizetype>(applications.size(), IconsPerRow * IconRows);
    for (int i = 0; i < count; ++i) {
        const QRect icon(left + (i % IconsPerRow) * IconPitch,
                         IconsTop + (i / IconsPerRow) * IconPitch, IconSize, IconSize);
        // The hue is the name's hash modulo 360; the inner square, inset 9 pixels, is lighter in
        // the same hue.
        const int hue = int(SeedFor(applications[i]) % 360);
        painter.fillRect(icon, QColor::fromHsv(hue, 150, 225));
        painter.fillRect(icon.adjusted(9, 9, -9, -9), QColor::fromHsv(hue, 90, 255));
    }
}

} // namespace

// The "HH:mm" text holds only digits and a colon, the only characters the pixel font can draw. The
// wallpaper covers every pixel of the uninitialised image.
QImage PaintHomeScreen(const QTime& deviceTime, const QStringList& applications) {
    QImage image(ScreenSize, QImage::Format_RGB888);
    QPainter painter(&image);
    const QString clock = deviceTime.toString(QStringLiteral("HH:mm"));
    PaintWallpaper(painter);
    PaintStatusStrip(painter, clock);
    PaintClock(painter, clock);
    PaintIcons(painter, applications);
    return image;
}
