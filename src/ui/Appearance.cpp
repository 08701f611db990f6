#include "ui/Appearance.h"

QIcon ProgramIcon() {
    return QIcon(QStringLiteral(":/icons/Blumdrift.svg"));
}

QFont DesignFont(const QString& family, int pixelSize) {
    QFont font;
    font.setFamilies({family, QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Sans Serif")});
    font.setPixelSize(pixelSize);
    return font;
}

QFont WindowFont() {
    return DesignFont(QStringLiteral("MS Sans Serif"), 11);
}
