/*
 * Checks what assistive tools are told about the program's windows. Every shown, focusable widget
 * needs a name, the file grid and progress bar have set names, and each page button's description
 * matches the label beside it. The About window must report itself as a dialog, and a dark palette
 * must still leave page texts readable. CollectNameless walks the accessibility tree from a
 * window's interface and records each offending widget by the path PathOf builds. Dialogs that
 * block while open are walked from a zero-delay timer queued just before they are shown.
 */
#include "support/ProgramFixture.h"
#include "ui/UnitAbout.h"
#include "ui/WidgetDialogs.h"
#include "ui/controls/StringGrid.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>

#ifndef Q_OS_WIN
#include "ui/DesktopShell.h"
#include "ui/HelpWindow.h"
#endif

using namespace Qt::StringLiterals;

namespace {

// How a control is found again in a failure: its object names from the window down, or its
// class where it has none.
QString PathOf(const QObject* object) {
    // The path is built from the object up to its topmost ancestor, prepending each step so it
    // reads from the window down, with class names standing in for unnamed objects.
    QStringList path;
    for (; object; object = object->parent()) {
        path.prepend(object->objectName().isEmpty()
                         ? QString::fromLatin1(object->metaObject()->className())
                         : object->objectName());
    }
    return path.join(u'/');
}

// Every control under the interface that the keyboard can reach (shown and focusable) and that
// an assistive tool would announce without a name.
void CollectNameless(QAccessibleInterface* node, QStringList& nameless) {
    // An invisible node ends the walk there: nothing under a hidden widget, such as a tab page not
    // on show, is checked.
    const QAccessible::State state = node->state();
    if (state.invisible)
        return;
    // Only widgets count; interfaces with no object, or wrapping a non-widget QObject, are passed
    // over. A name made only of whitespace counts as missing.
    if (state.focusable && node->object() && node->object()->isWidgetType() &&
        node->text(QAccessible::Name).trimmed().isEmpty())
        nameless << PathOf(node->object());
    for (int i = 0; i < node->childCount(); ++i) {
        // A null child is skipped rather than followed.
        if (QAccessibleInterface* child = node->child(i))
            CollectNameless(child, nameless);
    }
}

QStringList Nameless(QWidget& window) {
    QStringList nameless;
    CollectNameless(QAccessible::queryAccessibleInterface(&window), nameless);
    return nameless;
}

// The contrast of two colours as the web's accessibility guidelines measure it, from 1 to 21.
double Contrast(const QColor& a, const QColor& b) {
    // Relative luminance makes each channel, in the range 0 to 1, linear and then weights it by
    // how bright the eye finds it. Contrast is the lighter luminance plus 0.05 over the darker
    // plus 0.05. For the dark palette's text (230, 230, 230) on its base (35, 35, 35) this gives
    // about (0.791 + 0.05) / (0.017 + 0.05) ≈ 12.6.
    const auto luminance = [](const QColor& colour) {
        const auto linear = [](double value) {
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
               0.0722 * linear(colour.blueF());
    };
    // The initializer list's form returns values: the pair form would refer to temporaries.
    const auto [darker, lighter] = std::minmax({luminance(a), luminance(b)});
    // std::minmax orders ascending, so darker holds the smaller luminance and the ratio is never
    // below 1.
    return (lighter + 0.05) / (darker + 0.05);
}

// Walks the modal dialog once it is open, then closes it.
void WalkWhenOpen(QStringList& nameless, bool& walked) {
    // A zero-delay timer fires only once an event loop runs, which first happens inside the
    // dialog's own modal loop, so it must be queued before the blocking call. The captured
    // references stay valid because that call does not return until the dialog closes. If no modal
    // widget is active when the timer fires, walked stays false.
    QTimer::singleShot(0, [&nameless, &walked] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            nameless = Nameless(*dialog);
            walked = true;
            // Closing the dialog ends its modal loop, so the blocking call in the test returns.
            dialog->close();
        }
    });
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyFocusableControlHasAName_data();
    void everyFocusableControlHasAName();
    void namesTheGridAndTheProgressBar();
    void describesEachButtonByTheExplanationBesideIt();
    void aboutIsADialog();
    void darkPaletteLeavesEveryPageReadable();
};

void TestAccessibility::everyFocusableControlHasAName_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("General Settings page") << "page 0";
    QTest::newRow("File Manipulation page") << "page 1";
    QTest::newRow("Clearing Settings page") << "page 2";
    QTest::newRow("About") << "about";
    QTest::newRow("password prompt") << "password";
    QTest::newRow("confirmation word") << "confirmation";
    QTest::newRow("message box") << "message";
    QTest::newRow("Yes/No question") << "question";
#ifndef Q_OS_WIN
    QTest::newRow("help") << "help";
#endif
}

void TestAccessibility::everyFocusableControlHasAName() {
    QFETCH(QString, window);
    QStringList nameless;
    if (window.startsWith(u"page")) {
        ProgramFixture program;
        RecordingForm& form = program.StartPastQuery();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // back().digitValue() reads only the last character, so "page 2" selects tab 2; the row
        // names hold single-digit indices only.
        form.PageControl->setCurrentIndex(window.back().digitValue());
        nameless = Nameless(form);
    } else if (window == u"about") {
        TFormAbout about;
        about.ShowAndRaise();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        nameless = Nameless(about);
#ifndef Q_OS_WIN
    } else if (window == u"help") {
        RecordingDialogs dialogs;
        // The help is asked for by its compiled file's name; with a help folder set, the shell
        // shows the pages in its own window, which Help() returns.
        DesktopShell shell(dialogs, QDir::tempPath());
        shell.SetHelpFolder(QStringLiteral(HELP_PAGES_DIR));
        shell.Launch(QStringLiteral("Blumdrift.chm"), {});
        QVERIFY(QTest::qWaitForWindowExposed(shell.Help()));
        nameless = Nameless(*shell.Help());
#endif
    } else {
        // The dialogs as the program asks its questions.
        WidgetDialogs dialogs;
        // walked tells whether the timer actually found a modal dialog to check.
        bool walked = false;
        WalkWhenOpen(nameless, walked);
        if (window == u"password")
            dialogs.AskText(
                QStringLiteral("Enter Password"),
                QStringLiteral("Please enter your device password  (Leave blank if none):"),
                TextEcho::Password);
        else if (window == u"confirmation")
            dialogs.AskText(
                QStringLiteral("Validate Action"),
                QStringLiteral("Please enter \"Wipe\" (Case Sensitive) to Wipe Device:"),
                TextEcho::Normal);
        else if (window == u"message")
            dialogs.ShowMessage(QStringLiteral("Error"),
                                QStringLiteral("Incorrect confirmation word or operation aborted"),
                                MessageIcon::Error);
        else
            dialogs.AskYesNo(QStringLiteral("Confirm"),
                             QStringLiteral("Are you sure you want to clear the event log?"));
        // Without this check, an empty nameless list could pass even though no dialog was ever
        // walked.
        QVERIFY(walked);
    }
    QVERIFY2(nameless.isEmpty(), qPrintable(u"Nameless: "_s + nameless.join(u", ")));
}

void TestAccessibility::namesTheGridAndTheProgressBar() {
    ProgramFixture program;
    RecordingForm& form = program.StartPastQuery();
    // The name is read from the widget's accessible interface, the same text an assistive tool
    // would announce.
    const auto name = [](QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    };
    QCOMPARE(name(form.strgrdFileList), QStringLiteral("Modules on the device"));
    QCOMPARE(name(form.ProgressBar), QStringLiteral("Removal progress"));
}

// What the page shows beside each button, once the texts set at creation are in place.
void TestAccessibility::describesEachButtonByTheExplanationBesideIt() {
    ProgramFixture program;
    RecordingForm& form = program.StartPastQuery();
    const QList<std::pair<QPushButton*, QLabel*>> explained = {
        {form.btSetTime, form.LabelSetTime},
        {form.btScreenShot, form.LabelScreenShot},
        {form.btGetEventLog, form.lblGetEventLog},
        {form.btClearEventLog, form.Label2},
        {form.btRetrieveFiles, form.LabelRetrieveFL},
        {form.btRemoveFile, form.LabelRemoveFile},
        {form.btLoadToDevice, form.LabelLoadFile},
        {form.btWipeApps, form.LabelWipeApps},
        {form.btWipeFileSys, form.LabelWipeFS},
        {form.btResetITPolicy, form.LabelResetITPolicy},
    };
    for (const auto& [button, label] : explained) {
        // simplified() folds the label's line breaks and runs of spaces into single spaces, the
        // form the description must match.
        QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Description),
                 label->text().simplified());
    }
    // The screenshot button is also checked against its literal wording, so a label and a
    // description that go wrong or empty together still fail.
    QCOMPARE(
        QAccessible::queryAccessibleInterface(form.btScreenShot)->text(QAccessible::Description),
        QStringLiteral("Takes a screenshot of whatever is on screen on your Blackberry and "
                       "opens the image in paint for saving."));
}

void TestAccessibility::aboutIsADialog() {
    TFormAbout about;
    about.ShowAndRaise();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // The role and name are read only after the window is exposed, so they describe the shown
    // window.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&about);
    QCOMPARE(window->role(), QAccessible::Dialog);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("About Blumdrift"));
}

// Under a dark palette every text on the pages stands out from its background as well as
// readable text must (a contrast of 4.5 to 1), but the warnings, which keep their colours.
void TestAccessibility::darkPaletteLeavesEveryPageReadable() {
    const QPalette before = QApplication::palette();
    // The application palette is global to the process, so the scope guard restores it however the
    // test ends, including a failed QCOMPARE that returns early.
    const auto restore = qScopeGuard([&before] { QApplication::setPalette(before); });
    // A QPalette built from one colour derives every role from it; the text roles and Base are
    // then set by hand.
    QPalette dark(QColor(53, 53, 53));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(role, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    QApplication::setPalette(dark);

    ProgramFixture program;
    RecordingForm& form = program.StartPastQuery();
    // These three labels keep fixed colours, so they are checked for exactly those colours instead
    // of for contrast.
    const QMap<QWidget*, QColor> warnings = {{form.Label1, QColor(0, 128, 0)},
                                             {form.LabelFileWarning, QColor(255, 128, 0)},
                                             {form.LabelSettingsWarning, QColor(255, 0, 0)}};
    QStringList unreadable;
    for (QWidget* page : {form.TabSheet1, form.TabSheet2, form.TabSheet3}) {
        // findChildren is recursive, so controls inside group boxes are included.
        for (QWidget* control : page->findChildren<QWidget*>()) {
            if (!qobject_cast<QLabel*>(control) && !qobject_cast<QGroupBox*>(control) &&
                !qobject_cast<QPushButton*>(control))
                continue;
            const QPalette colours = control->palette();
            // foregroundRole and backgroundRole are the roles the widget paints with, so the
            // contrast is measured between the colours it actually uses.
            const QColor text = colours.color(control->foregroundRole());
            if (warnings.contains(control))
                QCOMPARE(text, warnings.value(control));
            else if (Contrast(text, colours.color(control->backgroundRole())) < 4.5)
                unreadable << control->objectName();
        }
    }
    QVERIFY2(unreadable.isEmpty(), qPrintable(u"Unreadable: "_s + unreadable.join(u", ")));
}

QTEST_MAIN(TestAccessibility)
#include "tst_Accessibility.moc"
