// What the application gives every window before the first is made: the program's icon on
// windows that set none (the password prompt, the About window, parentless boxes), and a style
// that reads the menu bar's extension picture only when it is drawn, then as Qt's own style does.
#include "ui/Appearance.h"
#include "ui/ApplicationLook.h"
#include "ui/controls/DeferredIcon.h"
#include "ui/controls/DeferredIconStyle.h"
#include "ui/controls/FileIcon.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>

class TestApplicationLook : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void drawsTheGroupBoxFrameAsQtDoesWithoutImagePlugins();
    void cachesAPictureWhereQtLooksForIt();
    void everyWindowShowsTheProgramIcon();
    void handsX11OnlyThePicturesItsDesktopsDraw();
    void readsTheExtensionPictureOnlyWhenDrawnThenAsQtDoes();
    void makesADeferredIconOnceForAllItsCopies();
};

// Runs once before all test functions, so each test sees the style and window icon the application
// installs.
void TestApplicationLook::initTestCase() {
    SetUpApplicationLook();
}

namespace {

// Whether an image-format plug-in has been loaded into this process (Linux; elsewhere unknown).
std::optional<bool> ImagePluginLoaded() {
    // /proc/self/maps lists every file mapped into the process, so a loaded plug-in shows up by
    // its folder. The file exists only on systems that provide /proc, hence nullopt elsewhere.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return std::nullopt;
    return maps.readAll().contains("/imageformats/");
}

QImage Drawn(QGroupBox& box) {
    // A fixed size lets the two drawings be grabbed at the same geometry and compared pixel for
    // pixel.
    box.resize(200, 80);
    return box.grab().toImage();
}

} // namespace

// First, before anything else here reads a picture by name.
void TestApplicationLook::drawsTheGroupBoxFrameAsQtDoesWithoutImagePlugins() {
    // The application's style is expected to be a proxy, and its base style is Qt's own style,
    // which the drawings are compared against.
    const auto* style = qobject_cast<const QProxyStyle*>(QApplication::style());
    QVERIFY(style);
    if (style->baseStyle()->name() != QStringLiteral("fusion"))
        QSKIP("The style draws group boxes without a picture of their frame");
    QGroupBox box(QStringLiteral("General Settings"));
    const QImage drawn = Drawn(box);
    // This is read after the first drawing, so it covers whatever that drawing loaded; it must run
    // before any other test reads a picture by name.
    const std::optional<bool> pluginLoaded = ImagePluginLoaded();
    // The cache is emptied so Qt's own style draws from scratch rather than reusing pictures
    // cached during the first drawing.
    QPixmapCache::clear();
    // A fresh instance of the base style, owned here and freed at the end of the test, draws the
    // box the second time.
    const std::unique_ptr<QStyle> qtStyle(QStyleFactory::create(style->baseStyle()->name()));
    box.setStyle(qtStyle.get());
    QCOMPARE(drawn, Drawn(box));
    if (!pluginLoaded)
        QSKIP("Which libraries are loaded is only known where /proc/self/maps is");
    QVERIFY(!*pluginLoaded);
}

void TestApplicationLook::cachesAPictureWhereQtLooksForIt() {
    if (!QFile::exists(FusionGroupBoxFrame))
        QSKIP("This Qt was built without the Fusion style's pictures");
    QPixmapCache::clear();
    const QPixmap cached = CachePictureFile(FusionGroupBoxFrame);
    QVERIFY(!cached.isNull());
    // Equal cache keys mean a QPixmap loaded by that name found the cached pixmap instead of
    // reading the file again.
    QCOMPARE(QPixmap(FusionGroupBoxFrame).cacheKey(), cached.cacheKey());
    QPixmapCache::clear();
    // With the cache cleared the file is read anew, and its pixels must match what was cached.
    QCOMPARE(QPixmap(FusionGroupBoxFrame).toImage(), cached.toImage());
}

void TestApplicationLook::everyWindowShowsTheProgramIcon() {
    const QImage expected = ProgramIcon().pixmap(48).toImage();
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), QStringLiteral("text"));
    QWidget window;
    // Neither the message box nor the plain widget sets an icon of its own, so both must show the
    // application's icon.
    for (const QWidget* shown : {static_cast<QWidget*>(&box), &window})
        QCOMPARE(shown->windowIcon().pixmap(48).toImage(), expected);
}

void TestApplicationLook::handsX11OnlyThePicturesItsDesktopsDraw() {
    const QIcon full = ProgramIcon();
    const QList<QSize> all = full.availableSizes();
    QVERIFY(all.contains(QSize(256, 256)));
    QList<QSize> drawn;
    // For the xcb platform only sizes up to 128 are expected to remain, in the same order as the
    // full icon's.
    std::copy_if(all.begin(), all.end(), std::back_inserter(drawn),
                 [](QSize size) { return size.width() <= 128; });
    const QIcon x11 = ApplicationWindowIcon(QStringLiteral("xcb"));
    QCOMPARE(x11.availableSizes(), drawn);
    for (QSize size : drawn)
        QCOMPARE(x11.pixmap(size).toImage(), full.pixmap(size).toImage());
    for (const QString& platform : {QStringLiteral("windows"), QStringLiteral("offscreen")})
        QCOMPARE(ApplicationWindowIcon(platform).availableSizes(), all);
}

void TestApplicationLook::readsTheExtensionPictureOnlyWhenDrawnThenAsQtDoes() {
    QMainWindow window;
    // The menu bar's extension button is its child tool button. Its icon must already exist, yet
    // yield the same sizes and pixels that Qt's style would give.
    auto* extension = window.menuBar()->findChild<QToolButton*>();
    QVERIFY(extension);
    const auto* style = qobject_cast<const QProxyStyle*>(QApplication::style());
    QVERIFY(style);
    const std::unique_ptr<QStyle> qtStyle(QStyleFactory::create(style->baseStyle()->name()));
    QVERIFY(qtStyle);
    const QIcon expected =
        qtStyle->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, extension);
    QVERIFY(!extension->icon().isNull());
    QCOMPARE(extension->icon().availableSizes(), expected.availableSizes());
    for (int side : {8, 16, 32})
        QCOMPARE(extension->icon().pixmap(side).toImage(), expected.pixmap(side).toImage());
    // A standard icon with no deferred handling must come out exactly as Qt's style draws it.
    QCOMPARE(QApplication::style()->standardIcon(QStyle::SP_DialogOkButton).pixmap(16).toImage(),
             qtStyle->standardIcon(QStyle::SP_DialogOkButton).pixmap(16).toImage());
}

void TestApplicationLook::makesADeferredIconOnceForAllItsCopies() {
    int made = 0;
    // The factory counts its calls. Copying the icon and asking isNull must not call it.
    const QIcon icon = DeferredIcon([&made] {
        ++made;
        return ProgramIcon();
    });
    const QIcon copy = icon;
    QVERIFY(!copy.isNull());
    QCOMPARE(made, 0);
    QCOMPARE(copy.pixmap(32).toImage(), ProgramIcon().pixmap(32).toImage());
    QCOMPARE(icon.actualSize(QSize(20, 20)), ProgramIcon().actualSize(QSize(20, 20)));
    // Drawing the copy and sizing the original together call the factory once, so every copy
    // shares the one icon it made.
    QCOMPARE(made, 1);
}

QTEST_MAIN(TestApplicationLook)
#include "tst_ApplicationLook.moc"
