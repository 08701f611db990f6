#include "startup/ExceptionReport.h"
#include "ui/WidgetDialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Looks at the modal dialog once it is open, then lets the test's action close it.
template <typename Dialog, typename Inspect> void WhenOpen(Inspect inspect) {
    QTimer::singleShot(0, [inspect] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        inspect(*dialog);
    });
}

} // namespace

class TestWidgetDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void errorReportIsAStopBoxUnderTheTitle();
    void missingToolBoxHasNoIcon();
    void passwordEntryIsMaskedAndLimited();
    void cancelGivesNoText();
    void convertsTheOpenDialogsFilter();
};

void TestWidgetDialogs::errorReportIsAStopBoxUnderTheTitle() {
    WidgetDialogs dialogs;
    bool seen = false;
    WhenOpen<QMessageBox>([&](QMessageBox& box) {
        QCOMPARE(box.windowTitle(), QStringLiteral("Blumdrift"));
        QCOMPARE(box.text(), QStringLiteral("File access denied."));
        QCOMPARE(box.icon(), QMessageBox::Critical);
        QCOMPARE(box.buttons().size(), 1);
        QCOMPARE(box.standardButton(box.buttons().first()), QMessageBox::Ok);
        QCOMPARE(box.windowModality(), Qt::ApplicationModal);
        seen = true;
        box.button(QMessageBox::Ok)->click();
    });
    ReportException(dialogs, QStringLiteral("File access denied"));
    QVERIFY(seen);
}

void TestWidgetDialogs::missingToolBoxHasNoIcon() {
    WidgetDialogs dialogs;
    bool seen = false;
    WhenOpen<QMessageBox>([&](QMessageBox& box) {
        QCOMPARE(box.windowTitle(), QStringLiteral("Error"));
        QCOMPARE(box.icon(), QMessageBox::NoIcon);
        seen = true;
        box.accept();
    });
    dialogs.ShowMessage(QStringLiteral("Error"),
                        QStringLiteral("Could not run JavaLoader.exe - File does not exist."),
                        MessageIcon::None);
    QVERIFY(seen);
}

void TestWidgetDialogs::passwordEntryIsMaskedAndLimited() {
    WidgetDialogs dialogs;
    WhenOpen<QInputDialog>([](QInputDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Enter Password"));
        QCOMPARE(dialog.labelText(), QStringLiteral("Prompt:"));
        auto* entry = dialog.findChild<QLineEdit*>();
        QCOMPARE(entry->echoMode(), QLineEdit::Password);
        QCOMPARE(entry->maxLength(), 255);
        QVERIFY(entry->text().isEmpty());
        QTest::keyClicks(entry, QString(300, u'p'));
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    const auto text = dialogs.AskText(QStringLiteral("Enter Password"), QStringLiteral("Prompt:"),
                                      TextEcho::Password);
    QCOMPARE(text, std::optional<QString>(QString(255, u'p')));
}

void TestWidgetDialogs::cancelGivesNoText() {
    WidgetDialogs dialogs;
    WhenOpen<QInputDialog>([](QInputDialog& dialog) {
        QTest::keyClicks(dialog.findChild<QLineEdit*>(), QStringLiteral("typed"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    QCOMPARE(dialogs.AskText(QStringLiteral("Caption"), QStringLiteral("Prompt"), TextEcho::Normal),
             std::nullopt);
}

void TestWidgetDialogs::convertsTheOpenDialogsFilter() {
    QCOMPARE(QtNameFilter(QStringLiteral("*.cod and *.jar files |*.cod; *.jar")),
             QStringLiteral("*.cod and *.jar files (*.cod *.jar)"));
}

QTEST_MAIN(TestWidgetDialogs)
#include "tst_WidgetDialogs.moc"
