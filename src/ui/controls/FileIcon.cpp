#include "ui/controls/FileIcon.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A number as QPixmap writes it into its cache keys: each byte in memory order, its low digit
// first.
template <typename Number> QString KeyDigits(Number number) {
    static constexpr char Digits[] = "0123456789abcdef";
    unsigned char bytes[sizeof number];
    std::memcpy(bytes, &number, sizeof number);
    QString digits;
    for (const unsigned char byte : bytes)
        digits.append(QLatin1Char(Digits[byte & 0xf])).append(QLatin1Char(Digits[byte >> 4]));
    return digits;
}

int Area(QSize size) {
    return size.width() * size.height();
}

class FileIconEngine : public QIconEngine {
public:
    explicit FileIconEngine(QList<IconFile> files) : m_files(std::move(files)) {
        m_loaded.resize(std::size_t(m_files.size()));
    }

    QIconEngine* clone() const override { return new FileIconEngine(*this); }

    bool isNull() override { return m_files.isEmpty(); }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off) {
            for (const IconFile& file : m_files)
                sizes << file.size;
        }
        return sizes;
    }

    // As Qt's pixmap engine sizes its best match, scaled down to fit.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        if (m_files.isEmpty())
            return {};
        QSize actual = m_files[BestMatch(size)].size;
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    // The best match's file alone, read now, gives what the icon of every file would.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        if (m_files.isEmpty())
            return {};
        const qsizetype best = BestMatch(size);
        QIcon& loaded = m_loaded[std::size_t(best)];
        if (loaded.isNull())
            loaded.addPixmap(ReadPictureFile(m_files[best].path));
        return loaded.pixmap(size, 1.0, mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const QPaintDevice* device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

private:
    // Qt's pixmap engine's choice: the smallest file at least as large as asked, otherwise the
    // largest.
    qsizetype BestMatch(QSize size) const {
        const int wanted = Area(size);
        qsizetype best = 0;
        for (qsizetype i = 1; i < m_files.size(); ++i) {
            const int candidate = Area(m_files[i].size);
            const int kept = Area(m_files[best].size);
            const bool larger = std::min(candidate, kept) >= wanted;
            if ((larger ? std::min(candidate, kept) : std::max(candidate, kept)) == candidate)
                best = i;
        }
        return best;
    }

    QList<IconFile> m_files;
    std::vector<QIcon> m_loaded;
};

} // namespace

QIcon FileIcon(QList<IconFile> files) {
    return QIcon(new FileIconEngine(std::move(files)));
}

// QIcon::addFile and QPixmap's file constructor guess the format from the content, which loads
// every image-format plug-in the first time.
QPixmap ReadPictureFile(const QString& path) {
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QPixmap CachePictureFile(const QString& path) {
    QPixmap picture = ReadPictureFile(path);
    const QFileInfo file(path);
    // The key QPixmap::load looks up: the file, its time and size, and the kind of pixmap (a
    // plain one, kind 0).
    const QString key = QStringLiteral("qt_pixmap") + file.absoluteFilePath() +
                        KeyDigits(uint(file.lastModified().toSecsSinceEpoch())) +
                        KeyDigits(quint64(file.size())) + KeyDigits(uint(0));
    QPixmapCache::insert(key, picture);
    return picture;
}
