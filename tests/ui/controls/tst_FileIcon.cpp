/*
 * Checks that FileIcon, built from a list of IconFile paths and sizes, answers like a QIcon that
 * had the same files added with addFile. initTestCase fills both from the same four resource PNGs
 * before any test runs. The data-driven test then compares sizes and pixmaps across sides and
 * modes, and the last test compares what each paints.
 */
#include "ui/controls/FileIcon.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

// The program's icon files, one icon of them made each way.
class TestFileIcon : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void givesWhatAddedFilesGive_data();
    void givesWhatAddedFilesGive();
    void paintsWhatAddedFilesPaint();

private:
    // Both hold the same four files, m_files for FileIcon and m_added for the reference icon.
    QList<IconFile> m_files;
    QIcon m_added;
};

void TestFileIcon::initTestCase() {
    for (int side : {16, 32, 48, 256}) {
        const QString path = QStringLiteral(":/icons/Blumdrift-%1.png").arg(side);
        m_files.append({path, QSize(side, side)});
        m_added.addFile(path);
    }
}

void TestFileIcon::givesWhatAddedFilesGive_data() {
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("modeNumber");
    // Exact sizes, sizes between the files (scaled down from the next larger), below the
    // smallest and above the largest.
    for (int side : {16, 20, 32, 40, 48, 100, 256, 300, 8}) {
        QTest::addRow("%d normal", side) << side << int(QIcon::Normal);
        QTest::addRow("%d disabled", side) << side << int(QIcon::Disabled);
    }
}

void TestFileIcon::givesWhatAddedFilesGive() {
    QFETCH(int, side);
    QFETCH(int, modeNumber);
    // The mode travels through the data table as an int and is cast back here.
    const auto mode = QIcon::Mode(modeNumber);
    const QIcon icon = FileIcon(m_files);
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.availableSizes(), m_added.availableSizes());
    QCOMPARE(icon.actualSize(QSize(side, side), mode), m_added.actualSize(QSize(side, side), mode));
    const QImage expected = m_added.pixmap(QSize(side, side), mode).toImage();
    QCOMPARE(icon.pixmap(QSize(side, side), mode).toImage(), expected);
    // A copy answers as the original.
    const QIcon copy = icon;
    QCOMPARE(copy.pixmap(QSize(side, side), mode).toImage(), expected);
    // At device pixel ratio 2.0 the pixmaps must also match.
    QCOMPARE(icon.pixmap(QSize(side, side), 2.0, mode).toImage(),
             m_added.pixmap(QSize(side, side), 2.0, mode).toImage());
}

void TestFileIcon::paintsWhatAddedFilesPaint() {
    const auto painted = [](const QIcon& icon) {
        // The canvas is larger than the 24×24 target at (4, 4), so any pixels painted outside the
        // target also count in the comparison.
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        icon.paint(&painter, QRect(4, 4, 24, 24));
        return image;
    };
    QCOMPARE(painted(FileIcon(m_files)), painted(m_added));
    // An empty file list must give a null icon.
    QVERIFY(FileIcon({}).isNull());
}

QTEST_MAIN(TestFileIcon)
#include "tst_FileIcon.moc"
