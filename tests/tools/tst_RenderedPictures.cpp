// The pictures the build renders beside the program's own: the Windows icon file and the desktop
// icons.
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTest>
#include <QtEndian>

namespace {

// Sides in pixels the icon file must hold, in the order its directory lists them; both icon-file
// tests check count and order against this list.
const QList<int> WindowSizes{16, 24, 32, 48, 64, 128, 256};

// A file that cannot be opened yields an empty array, so callers see it as a picture with no
// bytes.
QByteArray ReadPicture(const QString& name) {
    QFile file(QStringLiteral(PICTURES_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Little-endian 16-bit read at a byte offset; the caller must already know two bytes exist there.
quint16 Word(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 Long(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

} // namespace

class TestRenderedPictures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void icoFileHoldsEveryWindowSizeAsPng();
    void qtReadsTheIcoFile();
    void desktopIconsComeAtTheirSizes_data();
    void desktopIconsComeAtTheirSizes();
};

void TestRenderedPictures::icoFileHoldsEveryWindowSizeAsPng() {
    const QByteArray ico = ReadPicture(QStringLiteral("Blumdrift.ico"));
    // The 6-byte header plus one 16-byte entry per size must fit before any field is read: with 7
    // sizes, more than 118 bytes.
    QVERIFY(ico.size() > 6 + 16 * WindowSizes.size());
    // Header fields: reserved 0, type 1 for an icon, then the entry count.
    QCOMPARE(Word(ico, 0), 0);
    QCOMPARE(Word(ico, 2), 1);
    QCOMPARE(Word(ico, 4), WindowSizes.size());
    // The first image must begin right after the directory (byte 118 here), and each next one
    // where the last ended.
    qsizetype end = 6 + 16 * WindowSizes.size();
    for (qsizetype i = 0; i < WindowSizes.size(); ++i) {
        const QByteArray entry = ico.mid(6 + 16 * i, 16);
        const int side = WindowSizes[i];
        // One byte per side, 0 standing for 256.
        QCOMPARE(quint8(entry[0]), side % 256);
        QCOMPARE(quint8(entry[1]), side % 256);
        // Colour planes 1 and 32 bits per pixel.
        QCOMPARE(Word(entry, 4), 1);
        QCOMPARE(Word(entry, 6), 32);
        // Bytes 8 and 12 of an entry hold the image length and its offset in the file.
        const quint32 length = Long(entry, 8);
        const quint32 offset = Long(entry, 12);
        QCOMPARE(offset, end);
        const QByteArray png = ico.mid(offset, length);
        // Each image must be stored as PNG, starting with the PNG signature.
        QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
        const QImage picture = QImage::fromData(png, "PNG");
        QCOMPARE(picture.size(), QSize(side, side));
        QVERIFY(picture.hasAlphaChannel());
        end += length;
    }
    // No bytes may trail the last image.
    QCOMPARE(end, ico.size());
}

void TestRenderedPictures::qtReadsTheIcoFile() {
    QImageReader reader(QStringLiteral(PICTURES_DIR "/Blumdrift.ico"), "ico");
    // Qt's own ico reader must find the same images, in the same order and with square sides.
    QCOMPARE(reader.imageCount(), WindowSizes.size());
    QList<int> sides;
    for (int i = 0; i < reader.imageCount(); ++i) {
        QVERIFY(reader.jumpToImage(i));
        const QImage picture = reader.read();
        QCOMPARE(picture.width(), picture.height());
        sides << picture.width();
    }
    QCOMPARE(sides, WindowSizes);
}

void TestRenderedPictures::desktopIconsComeAtTheirSizes_data() {
    QTest::addColumn<int>("side");
    // Desktop sizes include 22, which the icon file does not hold.
    for (int side : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%d", side) << side;
}

void TestRenderedPictures::desktopIconsComeAtTheirSizes() {
    QFETCH(int, side);
    const QImage icon =
        QImage::fromData(ReadPicture(QStringLiteral("icons/Blumdrift-%1.png").arg(side)), "PNG");
    QCOMPARE(icon.size(), QSize(side, side));
    // Corner fully transparent, centre fully opaque; for side 16 the centre pixel is (8, 8).
    QCOMPARE(icon.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(icon.pixelColor(side / 2, side / 2).alpha(), 255);
}

QTEST_MAIN(TestRenderedPictures)
#include "tst_RenderedPictures.moc"
