#include "ui/ApplicationLook.h"

#include "ui/Appearance.h"
#include "ui/controls/DeferredIconStyle.h"

#include <QApplication>

void SetUpApplicationLook() {
    // Made before any widget asks for the style, so that none is made twice.
    QApplication::setStyle(new DeferredIconStyle);
    QApplication::setWindowIcon(ProgramIcon());
}
