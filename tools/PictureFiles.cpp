#include "PictureFiles.h"

#include <QBuffer>
#include <QDataStream>
#include <QImage>

namespace {

constexpr int DirectorySize = 6;
constexpr int EntrySize = 16;

// The directory stores sizes in one byte each, 0 standing for 256.
quint8 SizeByte(int pixels) {
    return static_cast<quint8>(pixels == 256 ? 0 : pixels);
}

} // namespace

QByteArray PngFile(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return picture.save(&buffer, "PNG") ? bytes : QByteArray();
}

QByteArray IcoFile(const QList<QImage>& pictures) {
    QList<QByteArray> pngs;
    for (const QImage& picture : pictures) {
        pngs << PngFile(picture);
        if (pngs.last().isEmpty())
            return {};
    }

    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // Reserved, resource type 1 (icon), number of pictures.
    out << quint16(0) << quint16(1) << quint16(pictures.size());
    auto offset = static_cast<quint32>(DirectorySize + EntrySize * pictures.size());
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const auto length = static_cast<quint32>(pngs[i].size());
        // Width, height, palette size, reserved, colour planes, bits per pixel, length, offset.
        out << SizeByte(pictures[i].width()) << SizeByte(pictures[i].height()) << quint8(0)
            << quint8(0) << quint16(1) << quint16(32) << length << offset;
        offset += length;
    }
    for (const QByteArray& png : pngs)
        out.writeRawData(png.constData(), static_cast<int>(png.size()));
    return file;
}
