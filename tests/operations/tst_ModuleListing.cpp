// The module listing on the recording window.
#include "base/ProgramFiles.h"
#include "operations/ModuleListing.h"
#include "support/ExpectedTexts.h"
#include "support/WindowlessTest.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <optional>

using Shown = RecordingDialogs::Shown;

namespace {

// The faults that make the listing print exactly this.
QJsonObject Listing(const QString& rawStdout) {
    return {{"rawStdout", rawStdout}};
}

// Output with a heading, separator lines, a "System modules" line, trailing spaces and an extra
// date column. The records expected from it keep zeta, Alpha and beta, sorted as Alpha, beta,
// zeta, and leave out NameService. Sizes become rounded kilobytes: 1536 gives "2  KB" and 123456
// gives "121  KB".
const QString Capture = "Name                Version   Size\r\n"
                        "-----------------------------------\r\n"
                        "System modules\r\n"
                        "zeta 1.0 2048 \r\n"
                        "Alpha   2.1   1536 2026-01-02\r\n"
                        "beta 0.9 123456 \r\n"
                        "NameService 1.0 4096 \r\n"
                        "-----------------------------------\r\n"
                        "\r\n";

} // namespace

// Calls RetrieveFileListing directly, with no window, and checks the tool's arguments, the record
// file, the grid and the status texts.
class TestModuleListing : public WindowlessTest {
    Q_OBJECT
private Q_SLOTS:
    void listsTheModulesSorted();
    void listsTheWholeSimulatedDevice();
    void showsTheHeadingAloneForAnEmptyListing();
    void keepsThePreviousListingWhenTheToolFails_data();
    void keepsThePreviousListingWhenTheToolFails();
    void showsFieldsHoldingSemicolonsWhole();
    void saysSoWhenTheToolIsMissing();
};

void TestModuleListing::listsTheModulesSorted() {
    m_program->folder.WriteFaults("dir", Listing(Capture));
    RetrieveFileListing(m_program->Context());

    // The logged command line is lower case even though the tool file is JavaLoader.exe.
    QCOMPARE(m_program->runner.Session().ToolCommandLine,
             QStringLiteral("javaloader.exe -u -w dir"));
    QCOMPARE(m_program->folder.Received(), (QList<QStringList>{{"-u", "-w", "dir"}}));
    // Each record is name;version;size; ending in CRLF. The date on Alpha's line is dropped.
    QCOMPARE(m_program->folder.ReadFile(RecordFile),
             QByteArray("Alpha;2.1;2  KB;\r\nbeta;0.9;121  KB;\r\nzeta;1.0;2  KB;\r\n"));
    // The raw capture file is removed once the listing has been read.
    QVERIFY(!QFile::exists(ListingCaptureFile));
    // One heading row and three module rows; row 1, the first module, is selected.
    QCOMPARE(m_program->window.GridRowCount(), 4);
    QCOMPARE(m_program->window.GridRowCells(0), (QStringList{"Name", "Version", "Size"}));
    QCOMPARE(m_program->window.GridRowCells(1), (QStringList{"Alpha", "2.1", "2  KB"}));
    QCOMPARE(m_program->window.GridRowCells(3), (QStringList{"zeta", "1.0", "2  KB"}));
    QCOMPARE(m_program->window.GridSelectedRow(), 1);
    // The status is set while the tool runs and cleared afterwards.
    QCOMPARE(m_program->window.statusTexts, (QStringList{"Retrieving Files...", QString()}));
    QVERIFY(m_program->dialogs.shown.isEmpty());
}

void TestModuleListing::listsTheWholeSimulatedDevice() {
    RetrieveFileListing(m_program->Context());
    // The grid gets one row per module in the simulated state plus the heading, and the record
    // file gets one CRLF line per module.
    const int modules = int(m_program->folder.State().value("modules").toArray().size());
    QCOMPARE(m_program->window.GridRowCount(), modules + 1);
    QCOMPARE(m_program->folder.ReadFile(RecordFile).count("\r\n"), modules);
}

void TestModuleListing::showsTheHeadingAloneForAnEmptyListing() {
    // The first listing fills the grid, so the checks below show that an empty second listing
    // clears the earlier rows rather than keeping them.
    RetrieveFileListing(m_program->Context());
    m_program->folder.WriteFaults("dir", Listing("Name  Version  Size\r\n-----\r\n"));
    RetrieveFileListing(m_program->Context());
    QCOMPARE(m_program->folder.ReadFile(RecordFile), QByteArray());
    QCOMPARE(m_program->window.GridRowCount(), 1);
    QCOMPARE(m_program->window.GridRowCells(0), (QStringList{"Name", "Version", "Size"}));
    QCOMPARE(m_program->window.GridSelectedRow(), 0);
}

void TestModuleListing::keepsThePreviousListingWhenTheToolFails_data() {
    QTest::addColumn<QJsonObject>("faults");
    QTest::addColumn<QString>("message");
    // Only the first line of standard error goes into the box.
    QTest::newRow("status and a message")
        << QJsonObject{{"exitStatus", 1},
                       {"rawStdout", "fine 1.0 2048 \r\n"},
                       {"standardError", "Error: disk full\r\nsecond line\r\n"}}
        << ListNotUpdated + " JavaLoader.exe failed: Error: disk full";
    // Output cut off in the middle of a line, with a nonzero status; the status number itself goes
    // into the box.
    QTest::newRow("status alone") << QJsonObject{{"exitStatus", 5}, {"rawStdout", "cut 1.0 2"}}
                                  << ListNotUpdated + " JavaLoader.exe failed with status 5.";
    QTest::newRow("crash") << QJsonObject{{"crash", true}}
                           << ListNotUpdated + " JavaLoader.exe stopped unexpectedly.";
}

// What a failed run printed, empty or cut short, is not the device's listing.
void TestModuleListing::keepsThePreviousListingWhenTheToolFails() {
    QFETCH(QJsonObject, faults);
    QFETCH(QString, message);
    m_program->folder.WriteFaults("dir", Listing(Capture));
    RetrieveFileListing(m_program->Context());
    const QByteArray records = m_program->folder.ReadFile(RecordFile);
    // Cleared so only the failing run's statuses are compared.
    m_program->window.statusTexts.clear();

    m_program->folder.WriteFaults("dir", faults);
    RetrieveFileListing(m_program->Context());
    QCOMPARE(m_program->dialogs.shown,
             (QList<Shown>{{"message", "Error", message, MessageIcon::Error}}));
    // The grid, the records and the status sequence still come from the first listing.
    QCOMPARE(m_program->window.GridRowCount(), 4);
    QCOMPARE(m_program->window.GridRowCells(3), (QStringList{"zeta", "1.0", "2  KB"}));
    QCOMPARE(m_program->folder.ReadFile(RecordFile), records);
    QVERIFY(!QFile::exists(ListingCaptureFile));
    QCOMPARE(m_program->window.statusTexts, (QStringList{"Retrieving Files...", QString()}));
}

// Record lines are ambiguous here ("beta;1;0;2  KB;"), but the grid keeps each field whole, so its
// cells do not come from splitting the records at semicolons.
void TestModuleListing::showsFieldsHoldingSemicolonsWhole() {
    m_program->folder.WriteFaults("dir", Listing("beta 1;0 2048 \r\nalpha;backup 1.0 1024 \r\n"));
    RetrieveFileListing(m_program->Context());
    QCOMPARE(m_program->folder.ReadFile(RecordFile),
             QByteArray("alpha;backup;1.0;1  KB;\r\nbeta;1;0;2  KB;\r\n"));
    QCOMPARE(m_program->window.GridRowCells(1), (QStringList{"alpha;backup", "1.0", "1  KB"}));
    QCOMPARE(m_program->window.GridRowCells(2), (QStringList{"beta", "1;0", "2  KB"}));
}

void TestModuleListing::saysSoWhenTheToolIsMissing() {
    m_program->folder.WriteFile(RecordFile, "kept;1;1  KB;\r\n");
    m_program->folder.RemoveTool();
    QString statusWhileShown;
    // Captures the status at the moment the box is shown: it must still read "Retrieving Files..."
    // then and be empty afterwards.
    m_program->dialogs.whileShown = [&] { statusWhileShown = m_program->window.statusText; };
    RetrieveFileListing(m_program->Context());
    QCOMPARE(m_program->dialogs.shown, QList<Shown>{MissingToolMessage(m_program->gate.Path())});
    QCOMPARE(statusWhileShown, QStringLiteral("Retrieving Files..."));
    QCOMPARE(m_program->window.statusText, QString());
    // The earlier record file is left untouched when the tool is missing.
    QCOMPARE(m_program->folder.ReadFile(RecordFile), QByteArray("kept;1;1  KB;\r\n"));
    QCOMPARE(m_program->window.GridRowCount(), 2);
    QCOMPARE(m_program->window.GridRowCells(0), (QStringList{"", "", ""}));
}

QTEST_GUILESS_MAIN(TestModuleListing)
#include "tst_ModuleListing.moc"
