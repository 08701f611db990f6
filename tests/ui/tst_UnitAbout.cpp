#include "ui/UnitAbout.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class TestUnitAbout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void isAFixedWindowWithoutMinimiseOrMaximise();
    void hasTheButtonFaceAndTheWindowFont();
    void labelsHaveTheirTextsPlacesAndFonts_data();
    void labelsHaveTheirTextsPlacesAndFonts();
    void firstShowIsCentredOnTheScreen();
    void closingHidesAndTheNextShowReturnsToTheSamePlace();
    void staysItsOwnWindowUnderAParent();
};

void TestUnitAbout::isAFixedWindowWithoutMinimiseOrMaximise() {
    TFormAbout about;
    QCOMPARE(about.objectName(), QStringLiteral("FormAbout"));
    QCOMPARE(about.windowTitle(), QStringLiteral("About Blumdrift"));
    QCOMPARE(about.size(), QSize(239, 131));
    QCOMPARE(about.minimumSize(), QSize(239, 131));
    QCOMPARE(about.maximumSize(), QSize(239, 131));
    const Qt::WindowFlags flags = about.windowFlags();
    QCOMPARE(about.windowType(), Qt::Window);
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(about.windowModality(), Qt::NonModal);
}

void TestUnitAbout::hasTheButtonFaceAndTheWindowFont() {
    TFormAbout about;
    QCOMPARE(about.palette().color(QPalette::Window),
             QApplication::palette().color(QPalette::Button));
    QCOMPARE(about.font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(about.font().pixelSize(), 11);
    QVERIFY(!about.font().bold());
}

void TestUnitAbout::labelsHaveTheirTextsPlacesAndFonts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::newRow("name") << "Label1"
                          << "Blumdrift" << QPoint(8, 8) << 48 << true;
    QTest::newRow("version") << "Label2"
                             << "Version: 1.0" << QPoint(8, 72) << 11 << false;
    QTest::newRow("first credit") << "Label3"
                                  << "Written by the Blumdrift developers." << QPoint(8, 91) << 11
                                  << false;
    QTest::newRow("second credit")
        << "Label4"
        << "Free to use under the MIT licence." << QPoint(8, 110) << 11 << false;
}

void TestUnitAbout::labelsHaveTheirTextsPlacesAndFonts() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QPoint, position);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    TFormAbout about;
    const QList<QLabel*> members{about.Label1, about.Label2, about.Label3, about.Label4};
    auto* label = about.findChild<QLabel*>(name);
    QVERIFY(label);
    QVERIFY(members.contains(label));
    QCOMPARE(label->text(), text);
    QCOMPARE(label->pos(), position);
    QCOMPARE(label->size(), label->sizeHint());
    QVERIFY2(label->geometry().right() < about.width(), qPrintable(label->text()));
    QVERIFY(!label->text().contains(u'\n'));
    QCOMPARE(label->font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(label->font().pixelSize(), pixelSize);
    QCOMPARE(label->font().bold(), bold);
}

void TestUnitAbout::firstShowIsCentredOnTheScreen() {
    TFormAbout about;
    about.ShowAndRaise();
    QVERIFY(QTest::qWaitForWindowActive(&about));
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
        QApplication::exit(42);
    });
    QCOMPARE(QApplication::exec(), 42);
    QVERIFY(about.isHidden());
    QCOMPARE(lastWindowClosed.count(), 0);

    about.ShowAndRaise();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QCOMPARE(about.pos(), moved);
    QCOMPARE(about.size(), QSize(239, 131));
}

void TestUnitAbout::staysItsOwnWindowUnderAParent() {
    QWidget owner;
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
