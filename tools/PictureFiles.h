#pragma once

#include <QByteArray>
#include <QList>

class QImage;

// The bytes of a PNG file of the picture; empty when it cannot be encoded.
QByteArray PngFile(const QImage& picture);

// A Windows icon file holding the given pictures, each stored as a PNG; pictures are at most 256
// pixels on a side. Empty when a picture cannot be encoded.
QByteArray IcoFile(const QList<QImage>& pictures);
