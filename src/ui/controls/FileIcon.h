#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>

// A picture file that holds an icon at one size.
struct IconFile {
    QString path;
    QSize size;
};

// The icon drawn from these files as QIcon::addFile would make it, except that a file is read only
// when a pixmap is first asked of it: Qt 6.4 decodes every file as it is added, which the window
// and menu pictures cost at start-up before anything shows them. A file is read as the format
// its name says, which loads no image-format plug-in.
QIcon FileIcon(QList<IconFile> files);

// The picture in the file, read as the format its name says, which loads no image-format
// plug-in.
QPixmap ReadPictureFile(const QString& path);

// Reads the file as ReadPictureFile does and keeps it in QPixmapCache where QPixmap's file
// constructor looks for that file first, so that Qt code that loads the file by name finds it
// without reading it again; returns the picture kept.
QPixmap CachePictureFile(const QString& path);
