/*
 * Tests that RecoverSetAsideCopies restores the copies an interrupted removal left under
 * "Blumdrift set aside N" names. Each data row gives the folder's files before recovery, the files
 * expected afterwards, and the one message expected, or none. The test function writes the
 * "before" files into a simulated working folder and runs recovery on the current directory. It
 * then compares the whole folder and the recorded dialogs against the row.
 */
#include "copies/CopyRecovery.h"
#include "support/RecordingDialogs.h"
#include "support/SimWorkingFolder.h"
#include "workfolder/FolderGate.h"

#include <QDir>
#include <QJsonObject>
#include <QTest>

using Shown = RecordingDialogs::Shown;

namespace {

// Every non-empty expected message starts with this text, followed by one line per restored file,
// joined by newlines.
const QString Interrupted = "A removal was interrupted the last time Blumdrift ran in this "
                            "folder. The earlier copies it had set aside are recovered:\n";

// Every file of the working folder with its text.
QJsonObject FolderFiles(const SimWorkingFolder& folder) {
    QJsonObject files;
    // Only plain files of the current directory are read, the same directory handed to FolderGate.
    // QJsonObject keeps its keys sorted, so the comparison does not depend on listing order.
    for (const QString& name : QDir::current().entryList(QDir::Files))
        files.insert(name, QString::fromUtf8(folder.ReadFile(name)));
    return files;
}

} // namespace

class TestCopyRecovery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recoversWhatARemovalSetAside_data();
    void recoversWhatARemovalSetAside();
};

void TestCopyRecovery::recoversWhatARemovalSetAside_data() {
    QTest::addColumn<QJsonObject>("before");
    QTest::addColumn<QJsonObject>("after");
    QTest::addColumn<QString>("message"); // empty for none
    QTest::newRow("name free") << QJsonObject{{"Blumdrift set aside 1 beta.cod", "earlier"}}
                               << QJsonObject{{"beta.cod", "earlier"}}
                               << Interrupted + "beta.cod is back under its own name.";
    // What the interrupted save wrote was never checked: the earlier copy takes its name back.
    QTest::newRow("fragment under the name")
        << QJsonObject{{"Blumdrift set aside 1 beta.cod", "earlier"}, {"beta.cod", "fragment"}}
        << QJsonObject{{"beta.cod", "earlier"}, {"Incomplete copy 1 of beta.cod", "fragment"}}
        << Interrupted + "beta.cod is back under its own name; what the interrupted save wrote "
                         "there is kept as \"Incomplete copy 1 of beta.cod\".";
    // Another module's copy that the save left alone: its duplicate goes, only because its bytes
    // are the same; one the save rewrote at the same size is no duplicate.
    QTest::newRow("duplicate of an unchanged copy")
        << QJsonObject{{"Blumdrift set aside 1 game-1.cod", "game-1"}, {"game-1.cod", "game-1"}}
        << QJsonObject{{"game-1.cod", "game-1"}} << QString();
    // "game-1" and "part 2" are both six bytes, so size alone cannot decide; differing bytes keep
    // the rewritten file as an incomplete copy.
    QTest::newRow("same size, other bytes")
        << QJsonObject{{"Blumdrift set aside 1 game-1.cod", "game-1"}, {"game-1.cod", "part 2"}}
        << QJsonObject{{"game-1.cod", "game-1"}, {"Incomplete copy 1 of game-1.cod", "part 2"}}
        << Interrupted + "game-1.cod is back under its own name; what the interrupted save wrote "
                         "there is kept as \"Incomplete copy 1 of game-1.cod\".";
    // Set-aside 1 of beta.cod takes the name back. Set-aside 2 becomes "Earlier copy 2" because
    // "Earlier copy 1" is already taken, while alpha-1.cod's lone number-2 copy still gets its
    // name back.
    QTest::newRow("several in one message")
        << QJsonObject{{"Blumdrift set aside 1 beta.cod", "earlier"},
                       {"Blumdrift set aside 2 beta.cod", "older"},
                       {"Blumdrift set aside 2 alpha-1.cod", "earlier part"},
                       {"Earlier copy 1 of beta.cod", "oldest"}}
        << QJsonObject{{"alpha-1.cod", "earlier part"},
                       {"beta.cod", "earlier"},
                       {"Earlier copy 1 of beta.cod", "oldest"},
                       {"Earlier copy 2 of beta.cod", "older"}}
        << Interrupted + "alpha-1.cod is back under its own name.\nbeta.cod is back under its own "
                         "name.\nbeta.cod is also kept as \"Earlier copy 2 of beta.cod\".";
    // A set-aside name without a number is left untouched, and nothing is reported.
    QTest::newRow("nothing set aside")
        << QJsonObject{{"beta.cod", "a copy"}, {"Blumdrift set aside notes.txt", "mine"}}
        << QJsonObject{{"beta.cod", "a copy"}, {"Blumdrift set aside notes.txt", "mine"}}
        << QString();
}

void TestCopyRecovery::recoversWhatARemovalSetAside() {
    QFETCH(QJsonObject, before);
    QFETCH(QJsonObject, after);
    QFETCH(QString, message);
    const SimWorkingFolder folder;
    for (auto it = before.begin(); it != before.end(); ++it)
        folder.WriteFile(it.key(), it.value().toString().toUtf8());
    RecordingDialogs dialogs;

    // Recovery runs on the directory that the "before" files were just written into.
    RecoverSetAsideCopies(FolderGate(QDir::currentPath()), dialogs);

    QCOMPARE(FolderFiles(folder), after);
    QList<Shown> expected;
    // The row expects exactly one message dialog with these fields; an empty message means no
    // dialog at all.
    if (!message.isEmpty())
        expected.append({"message", "Blumdrift", message, MessageIcon::None, TextEcho::Normal,
                         MessageOwner::Screen});
    QCOMPARE(dialogs.shown, expected);
}

QTEST_GUILESS_MAIN(TestCopyRecovery)
#include "tst_CopyRecovery.moc"
