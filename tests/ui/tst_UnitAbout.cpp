/*
 * Checks the About window by building TFormAbout directly, with no main program around it. The
 * tests cover its fixed size and title-bar buttons, its button-face background, centring on first
 * show, keeping its moved position after it is closed and shown again, and staying a separate
 * window when it has a parent.
 */
#include "ui/UnitAbout.h"

#include <QApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class TestUnitAbout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void isAFixedWindowWithoutMinimiseOrMaximise();
    void hasTheButtonFace();
    void firstShowIsCentredOnTheScreen();
    void closingHidesAndTheNextShowReturnsToTheSamePlace();
    void staysItsOwnWindowUnderAParent();
};

void TestUnitAbout::isAFixedWindowWithoutMinimiseOrMaximise() {
    TFormAbout about;
    QCOMPARE(about.objectName(), QStringLiteral("FormAbout"));
    QCOMPARE(about.windowTitle(), QStringLiteral("About Blumdrift"));
    // The minimum and maximum sizes both equal the current size, so the window cannot be resized.
    QCOMPARE(about.minimumSize(), about.size());
    QCOMPARE(about.maximumSize(), about.size());
    const Qt::WindowFlags flags = about.windowFlags();
    QCOMPARE(about.windowType(), Qt::Window);
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(about.windowModality(), Qt::NonModal);
}

void TestUnitAbout::hasTheButtonFace() {
    TFormAbout about;
    QCOMPARE(about.palette().color(QPalette::Window),
             QApplication::palette().color(QPalette::Button));
}

void TestUnitAbout::firstShowIsCentredOnTheScreen() {
    TFormAbout about;
    about.ShowAndRaise();
    QVERIFY(QTest::qWaitForWindowActive(&about));
    // It is centred on the screen's available area, which leaves out space such as a taskbar, not
    // on the whole screen.
    QCOMPARE(about.frameGeometry().center(), about.screen()->availableGeometry().center());
    QCOMPARE(QApplication::activeWindow(), &about);
}

void TestUnitAbout::closingHidesAndTheNextShowReturnsToTheSamePlace() {
    TFormAbout about;
    about.ShowAndRaise();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    const QPoint moved = about.pos() + QPoint(-40, 25);
    about.move(moved);
    QSignalSpy lastWindowClosed(qApp, &QGuiApplication::lastWindowClosed);

    // Closed inside the event loop, where closing a program's last window would end it.
    QTimer::singleShot(0, &about, [&about] {
        QVERIFY(about.close());
        // Ending exec with 42 shows the loop was left from here, not because closing a last window
        // ended it.
        QApplication::exit(42);
    });
    QCOMPARE(QApplication::exec(), 42);
    QVERIFY(about.isHidden());
    // Closing About must not count as closing the program's last window.
    QCOMPARE(lastWindowClosed.count(), 0);

    about.ShowAndRaise();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QCOMPARE(about.pos(), moved);
    // After the reshow, the window keeps the position it was moved to and its fixed 239 by 131
    // size.
    QCOMPARE(about.size(), QSize(239, 131));
}

void TestUnitAbout::staysItsOwnWindowUnderAParent() {
    QWidget owner;
    // The owner owns the window through Qt's parent link and deletes it when the owner goes out of
    // scope, yet the window must stay a top-level window with its own handle.
    auto* about = new TFormAbout(&owner);
    QVERIFY(about->isWindow());
    QCOMPARE(about->parentWidget(), &owner);
    owner.show();
    about->ShowAndRaise();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    QVERIFY(about->windowHandle());
    QVERIFY(about->windowHandle() != owner.windowHandle());
    QVERIFY(owner.isVisible());
    QCOMPARE(about->frameGeometry().center(), about->screen()->availableGeometry().center());
}

QTEST_MAIN(TestUnitAbout)
#include "tst_UnitAbout.moc"
