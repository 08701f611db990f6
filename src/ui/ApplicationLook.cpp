#include "ui/ApplicationLook.h"

#include "ui/Appearance.h"
#include "ui/controls/DeferredIconStyle.h"

#include <QApplication>

namespace {

// The largest an X11 desktop draws a window's own icon, in its window switcher; larger views show
// the icon installed with the program's desktop entry. Every window hands the X server each of
// its icon's pictures when it is made, and the next size up would cost four times all the others.
constexpr int LargestX11WindowIcon = 128;

} // namespace

QIcon ApplicationWindowIcon(const QString& platformName) {
    return platformName == QStringLiteral("xcb") ? ProgramIcon(LargestX11WindowIcon)
                                                 : ProgramIcon();
}

void SetUpApplicationLook() {
    // Made before any widget asks for the style, so that none is made twice.
    QApplication::setStyle(new DeferredIconStyle);
    QApplication::setWindowIcon(ApplicationWindowIcon(QGuiApplication::platformName()));
}
