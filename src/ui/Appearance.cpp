#include "ui/Appearance.h"

#include "ui/controls/FileIcon.h"

#include <QDir>

QIcon ProgramIcon(int largestSide) {
    // Rendered at build time at each size a title bar, task bar or window switcher asks for,
    // each file named after its size ("Blumdrift-48.png").
    QList<IconFile> files;
    for (const QFileInfo& picture : QDir(QStringLiteral(":/icons")).entryInfoList(QDir::Files)) {
        const int size = picture.completeBaseName().section(u'-', -1).toInt();
        if (size <= largestSide)
            files.append({picture.filePath(), QSize(size, size)});
    }
    return FileIcon(std::move(files));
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
