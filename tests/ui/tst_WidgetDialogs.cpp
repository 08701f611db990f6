/*
 * Tests WidgetDialogs' real modal boxes by calling WhenOpen before the blocking call that opens a
 * box. WhenOpen's zero-delay timer fires inside the dialog's modal loop: it checks the active
 * modal widget, runs the test's action, and closes anything still open, so that the blocking call
 * returns and its result can be compared. The tests cover the stop question and the busy cursor,
 * error reports, the icon-less missing-tool box, password and cancelled text entry, open-file
 * filters, plain-text messages and centring on the screen.
 */
#include "base/ExceptionReport.h"
#include "process/EndNotifier.h"
#include "support/ExpectedTexts.h"
#include "ui/WidgetDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// Looks at the modal dialog once it is open and lets the test's action close it. Whatever the
// checks found, no dialog stays open: a failed check returns early from the action, and the
// modal loop would otherwise run on until the suite's time limit.
template <typename Dialog, typename Inspect> void WhenOpen(Inspect inspect) {
    // The timer must be set before the blocking call; it runs only once that call's modal loop
    // handles events. References the action holds to test locals stay valid, because the call does
    // not return until the box closes.
    QTimer::singleShot(0, [inspect] {
        // If no modal widget is active, or it is of another type, qobject_cast returns null and
        // the check fails, but the cleanup below still runs.
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget()))
            inspect(*dialog);
        else
            QTest::qFail("No dialog of the expected kind is open", __FILE__, __LINE__);
        // Closes whatever modal widget is still active, for example when a failed QCOMPARE
        // returned from the action before it answered the box.
        if (QWidget* open = QApplication::activeModalWidget())
            open->close();
    });
}

} // namespace

// The dialogs are tested on their own, without a main window, which is why the class derives from
// QObject and not from ProgramTest.
class TestWidgetDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void errorReportIsAStopBoxUnderTheTitle();
    void missingToolBoxHasNoIcon();
    void passwordEntryIsMaskedAndLimited();
    void cancelGivesNoText();
    void convertsTheOpenDialogsFilter();
    void showsTextsAsWritten_data();
    void showsTextsAsWritten();
    void centresTheScreenBoxOnTheScreen();
    void openDialogShowsTheFilterDescriptionAsWritten();
    void stopQuestionWaitsOnUnlessAskedToStop_data();
    void stopQuestionWaitsOnUnlessAskedToStop();
};

// Return answers the question at the wait mark with its default: wait on. The question closes by
// itself, answered No, when the tool ends while it is open. It shows the ordinary cursor over
// the busy one.
void TestWidgetDialogs::stopQuestionWaitsOnUnlessAskedToStop_data() {
    // The action says how the question is closed: Return, the tool's Ended signal, or the Yes
    // button. The stop column is the answer AskToStopTool must return.
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("stop");
    QTest::newRow("Return") << "return" << false;
    QTest::newRow("the tool ends") << "end" << false;
    QTest::newRow("Yes") << "yes" << true;
}

void TestWidgetDialogs::stopQuestionWaitsOnUnlessAskedToStop() {
    QFETCH(QString, action);
    QFETCH(bool, stop);
    WidgetDialogs dialogs;
    EndNotifier tool;
    bool seen = false;
    WhenOpen<QMessageBox>([&](QMessageBox& box) {
        QCOMPARE(box.windowTitle(), QStringLiteral("Blumdrift"));
        QCOMPARE(box.text(), QStringLiteral("Stop it?"));
        QCOMPARE(box.icon(), QMessageBox::Question);
        QCOMPARE(box.defaultButton(), box.button(QMessageBox::No));
        // While the question is open, an arrow cursor lies on top of the wait cursor that
        // ShowBusy(true) set.
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        seen = true;
        if (action == QStringLiteral("return"))
            QTest::keyClick(&box, Qt::Key_Return);
        else if (action == QStringLiteral("end"))
            Q_EMIT tool.Ended();
        else
            box.button(QMessageBox::Yes)->click();
    });
    // Setting busy first means the cursor checks after the call prove that AskToStopTool removes
    // only the cursor it added: the wait cursor comes back, and after ShowBusy(false) no override
    // cursor is left.
    dialogs.ShowBusy(true);
    QCOMPARE(dialogs.AskToStopTool(QStringLiteral("Stop it?"), tool), stop);
    QVERIFY(seen);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    dialogs.ShowBusy(false);
    QVERIFY(!QApplication::overrideCursor());
}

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
    // The report text is passed without a full stop, and the box shows "File access denied.", so
    // the full stop is added when the report is shown.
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
    // MessageIcon::None must give QMessageBox::NoIcon, and the title is shown exactly as passed.
    dialogs.ShowMessage(QStringLiteral("Error"), MissingToolText, MessageIcon::None);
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
        // 300 characters are typed, but maxLength keeps only 255, so AskText returns 255 'p's.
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
        // Escape cancels the dialog, so AskText returns nullopt even though text was typed.
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    QCOMPARE(dialogs.AskText(QStringLiteral("Caption"), QStringLiteral("Prompt"), TextEcho::Normal),
             std::nullopt);
}

void TestWidgetDialogs::convertsTheOpenDialogsFilter() {
    // The text before '|' stays as the description; the patterns after it, separated by "; ", are
    // joined with spaces inside parentheses, as in "(*.cod *.jar)".
    QCOMPARE(QtNameFilter(QStringLiteral("*.cod and *.jar files |*.cod; *.jar")),
             QStringLiteral("*.cod and *.jar files (*.cod *.jar)"));
}

void TestWidgetDialogs::showsTextsAsWritten_data() {
    QTest::addColumn<MessageOwner>("owner");
    QTest::newRow("active window's") << MessageOwner::ActiveWindow;
    QTest::newRow("the screen's") << MessageOwner::Screen;
}

// A module name from the device is text, not a link; a byte of it that is no UTF-8 shows as the
// grid shows it.
void TestWidgetDialogs::showsTextsAsWritten() {
    QFETCH(MessageOwner, owner);
    // Link markup must appear as literal characters, since the box's text format is PlainText.
    const QString text =
        QStringLiteral("<a href=\"http://example.org\">Click here</a> was not removed");
    // QChar 0xDCE9 carries a byte that is not UTF-8, and the box must show it as é, the same way
    // the grid shows it.
    const QString keptByte = QStringLiteral("; nor was caf") + QChar(0xDCE9);
    WidgetDialogs dialogs;
    bool seen = false;
    WhenOpen<QMessageBox>([&](QMessageBox& box) {
        QCOMPARE(box.textFormat(), Qt::PlainText);
        QCOMPARE(box.text(), text + QStringLiteral("; nor was caf\u00E9"));
        seen = true;
        box.accept();
    });
    dialogs.ShowMessage(QStringLiteral("Error"), text + keptByte, MessageIcon::Error, owner);
    QVERIFY(seen);
}

void TestWidgetDialogs::centresTheScreenBoxOnTheScreen() {
    QWidget window;
    // An active window is placed near the corner, so a box centred on that window would land far
    // from the screen's centre.
    window.setGeometry(10, 10, 200, 100);
    window.show();
    QApplication::setActiveWindow(&window);
    WidgetDialogs dialogs;
    QPoint centre;
    WhenOpen<QMessageBox>([&](QMessageBox& box) {
        centre = box.geometry().center();
        box.accept();
    });
    dialogs.ShowMessage(QStringLiteral("Error"),
                        QStringLiteral("Incorrect confirmation word or operation aborted"),
                        MessageIcon::Error, MessageOwner::Screen);
    // The primary screen's available area is the reference point, not the active window.
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // The box settles its size when shown, a pixel or two either way.
    QVERIFY2(qAbs(centre.x() - screenCentre.x()) <= 3 && qAbs(centre.y() - screenCentre.y()) <= 3,
             qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));
}

void TestWidgetDialogs::openDialogShowsTheFilterDescriptionAsWritten() {
    WidgetDialogs dialogs;
    QStringList shown;
    WhenOpen<QFileDialog>([&](QFileDialog& dialog) {
        // HideNameFilterDetails makes the file-type list show only the description, without the
        // patterns in parentheses.
        QVERIFY(dialog.testOption(QFileDialog::HideNameFilterDetails));
        // The combo is found by its object name inside Qt's widget-based file dialog; if it is not
        // found, the QVERIFY stops the check.
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        QVERIFY(types);
        for (int i = 0; i < types->count(); ++i)
            shown << types->itemText(i);
        dialog.reject();
    });
    // Rejecting the dialog makes ChooseFile return nullopt.
    QCOMPARE(dialogs.ChooseFile(QStringLiteral("*.cod and *.jar files |*.cod; *.jar")),
             std::nullopt);
    QCOMPARE(shown, QStringList{"*.cod and *.jar files"});
}

QTEST_MAIN(TestWidgetDialogs)
#include "tst_WidgetDialogs.moc"
