#include "ui/Appearance.h"

#include <QDir>

QIcon ProgramIcon() {
    // Rendered at build time at each size a title bar, task bar or window switcher asks for.
    QIcon icon;
    for (const QFileInfo& picture : QDir(QStringLiteral(":/icons")).entryInfoList(QDir::Files))
        icon.addFile(picture.filePath());
    return icon;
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
