/*
 * Checks HelpWindow, which shows help pages from a folder in a text browser beside a contents tree
 * and an index list. It is checked on its own and when the main window's F1 reaches it through
 * DesktopShell. Links are followed by clicking their text as a user would. Unreadable files are
 * simulated by copying the pages to a temporary folder and then deleting one, or replacing it with
 * a folder. Failures are reported through RecordingDialogs, and the tests compare its shown list
 * with the message NotRead builds.
 */
#include "support/RecordingDialogs.h"
#include "support/SimWorkingFolder.h"
#include "ui/DesktopShell.h"
#include "ui/HelpWindow.h"
#include "ui/Unit1.h"
#include "workfolder/FolderGate.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>

namespace {

const QString PagesFolder = QStringLiteral(HELP_PAGES_DIR);

QUrl PageUrl(const QString& folder, const QString& page) {
    // For example, "startup.html#password" becomes the file URL of startup.html with the fragment
    // "password". Without a '#', indexOf gives -1 and left(-1) keeps the whole name.
    const qsizetype anchor = page.indexOf(u'#');
    QUrl url = QUrl::fromLocalFile(QDir(folder).filePath(page.left(anchor)));
    if (anchor >= 0)
        url.setFragment(page.mid(anchor + 1));
    return url;
}

// Clicks the first link to `href` on the page shown, where a user would.
bool ClickLink(QTextBrowser& page, const QString& href) {
    // A link is a text fragment whose character format carries the href, so every fragment of
    // every block is scanned.
    for (QTextBlock block = page.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() != href)
                continue;
            QTextCursor cursor(page.document());
            // The click lands in the middle of the fragment, so the point lies inside the link and
            // not on its edge.
            cursor.setPosition(fragment.position() + fragment.length() / 2);
            QTest::mouseClick(page.viewport(), Qt::LeftButton, {},
                              page.cursorRect(cursor).center());
            return true;
        }
    }
    return false;
}

QStringList TopLevelEntries(const QTreeWidget& contents) {
    QStringList names;
    for (int i = 0; i < contents.topLevelItemCount(); ++i)
        names << contents.topLevelItem(i)->text(0);
    return names;
}

RecordingDialogs::Shown NotRead(const QString& path, const QString& reason,
                                const QString& notDone) {
    return {QStringLiteral("message"), QStringLiteral("Blumdrift"),
            QStringLiteral("Could not read %1 - %2. %3").arg(path, reason, notDone),
            MessageIcon::Error};
}

} // namespace

class TestHelpWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void f1OpensTheContentsPage();
    void opensWhatIsChosen_data();
    void opensWhatIsChosen();
    void namesAFileThatCannotBeRead_data();
    void namesAFileThatCannotBeRead();
};

// F1 on the main window hands the compiled help to the desktop, which here opens the same pages
// in the program's own window, on the contents page, with the contents and index listed.
void TestHelpWindow::f1OpensTheContentsPage() {
    SimWorkingFolder folder;
    folder.InstallTool();
    const FolderGate gate(folder.Path());
    RecordingDialogs dialogs;
    // An empty answer is queued for the text question the form asks as it opens.
    dialogs.QueueText(QString());
    DesktopShell shell(dialogs, folder.Path());
    shell.SetHelpFolder(PagesFolder);
    TForm1 form(dialogs, shell, gate);
    shell.SetOwner(&form);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The password prompt.
    QCOMPARE(dialogs.shown.size(), 1);
    dialogs.shown.clear();

    // The key goes to the form's window handle, so it arrives as a real key press would.
    QTest::keyClick(form.windowHandle(), Qt::Key_F1);
    HelpWindow* help = shell.Help();
    QVERIFY(help);
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QCOMPARE(help->Page->source(), PageUrl(PagesFolder, QStringLiteral("index.html")));
    QCOMPARE(help->Page->documentTitle(), QStringLiteral("Blumdrift Help"));
    QCOMPARE(TopLevelEntries(*help->Contents),
             (QStringList{"Blumdrift", "Starting Blumdrift", "General Settings - SAFE",
                          "File Manipulation - INTERMEDIATE", "Clearing Settings - ADVANCED",
                          "The working folder", "The menu"}));
    QCOMPARE(help->Index->count(), 29);
    QCOMPARE(help->Index->item(0)->text(), QStringLiteral("About window"));
    QCOMPARE(help->Index->item(28)->text(), QStringLiteral("Working folder"));
    QCOMPARE(dialogs.shown.size(), 0);

    // Escape hides it; F1 shows it again, on the contents page.
    QVERIFY(ClickLink(*help->Page, QStringLiteral("menu.html")));
    QTest::keyClick(help->Page, Qt::Key_Escape);
    QVERIFY(help->isHidden());
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(form.windowHandle(), Qt::Key_F1);
    // The same window is shown again rather than a new one being made.
    QCOMPARE(shell.Help(), help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->Page->source(), PageUrl(PagesFolder, QStringLiteral("index.html")));
}

void TestHelpWindow::opensWhatIsChosen_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("title");
    QTest::newRow("link") << "page"
                          << "startup.html"
                          << "startup.html"
                          << "Starting Blumdrift";
    QTest::newRow("contents entry") << "contents"
                                    << "Reset IT Policy"
                                    << "clearing.html#itpolicy"
                                    << "Clearing Settings - ADVANCED";
    QTest::newRow("index entry") << "index"
                                 << "Password"
                                 << "startup.html#password"
                                 << "Starting Blumdrift";
}

// A link is clicked, a contents entry clicked, an index entry chosen with Enter; Back returns to
// the contents page.
void TestHelpWindow::opensWhatIsChosen() {
    QFETCH(QString, where);
    QFETCH(QString, entry);
    QFETCH(QString, page);
    QFETCH(QString, title);
    RecordingDialogs dialogs;
    HelpWindow help(dialogs, PagesFolder);
    help.ShowContents();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    if (where == u"page") {
        QVERIFY(ClickLink(*help.Page, entry));
    } else if (where == u"contents") {
        const QList<QTreeWidgetItem*> found =
            help.Contents->findItems(entry, Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(found.size(), 1);
        QTest::mouseClick(help.Contents->viewport(), Qt::LeftButton, {},
                          help.Contents->visualItemRect(found.constFirst()).center());
    } else {
        const QList<QListWidgetItem*> found = help.Index->findItems(entry, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        // Enter acts on the current item, so the entry is made current first.
        help.Index->setCurrentItem(found.constFirst());
        QTest::keyClick(help.Index, Qt::Key_Return);
    }
    QCOMPARE(help.Page->source(), PageUrl(PagesFolder, page));
    QCOMPARE(help.Page->documentTitle(), title);
    // Back becomes usable only once a page has been opened after the contents page.
    QVERIFY(help.Back->isEnabled());
    help.Back->click();
    QCOMPARE(help.Page->source(), PageUrl(PagesFolder, QStringLiteral("index.html")));
    QCOMPARE(dialogs.shown.size(), 0);
}

void TestHelpWindow::namesAFileThatCannotBeRead_data() {
    QTest::addColumn<QString>("damaged");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("notDone");
    QTest::newRow("contents page missing") << "index.html" << false << "No such file or directory"
                                           << "The page was not shown.";
    QTest::newRow("linked page a folder") << "startup.html" << true << "file to open is a directory"
                                          << "The page was not shown.";
    QTest::newRow("contents missing") << "Blumdrift.hhc" << false << "No such file or directory"
                                      << "The help's contents are not listed.";
    QTest::newRow("index a folder") << "Blumdrift.hhk" << true << "file to open is a directory"
                                    << "The help's index is not listed.";
}

// The message names the file and why; the page shown stays, and the rest of the help works.
void TestHelpWindow::namesAFileThatCannotBeRead() {
    QFETCH(QString, damaged);
    QFETCH(bool, folder);
    QFETCH(QString, reason);
    QFETCH(QString, notDone);
    QTemporaryDir pages;
    QVERIFY(pages.isValid());
    // Only files are copied, so the original pages stay untouched whatever the row damages.
    for (const QString& name : QDir(PagesFolder).entryList(QDir::Files))
        QVERIFY(QFile::copy(QDir(PagesFolder).filePath(name), pages.filePath(name)));
    QVERIFY(QFile::remove(pages.filePath(damaged)));
    // A folder of the same name gives a read failure other than a missing file.
    if (folder)
        QVERIFY(QDir(pages.path()).mkdir(damaged));

    RecordingDialogs dialogs;
    HelpWindow help(dialogs, pages.path());
    help.ShowContents();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    // startup.html is read only when its link is followed; the other damaged files are read as the
    // window first shows its contents.
    if (damaged == u"startup.html")
        QVERIFY(ClickLink(*help.Page, damaged));
    QCOMPARE(dialogs.shown, QList{NotRead(pages.filePath(damaged), reason, notDone)});
    // With the contents page unreadable nothing is shown, so the source is an empty URL. Otherwise
    // the contents page stays, even after a failed link.
    const QString shown = damaged == u"index.html" ? QString() : QStringLiteral("index.html");
    QCOMPARE(help.Page->source(), shown.isEmpty() ? QUrl() : PageUrl(pages.path(), shown));
    // Each list is empty only when its own file is the damaged one.
    QCOMPARE(help.Contents->topLevelItemCount() == 0, damaged == u"Blumdrift.hhc");
    QCOMPARE(help.Index->count() == 0, damaged == u"Blumdrift.hhk");
}

QTEST_MAIN(TestHelpWindow)
#include "tst_HelpWindow.moc"
