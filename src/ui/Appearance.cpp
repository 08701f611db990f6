#include "ui/Appearance.h"

QIcon ProgramIcon() { return QIcon(QStringLiteral(":/icons/Blumdrift.svg")); }

QFont WindowFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Sans Serif")});
    font.setPixelSize(11);
    return font;
}
