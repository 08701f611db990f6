#include "operations/ModuleListing.h"
#include "support/StartedProgram.h"
#include "ui/controls/StringGrid.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>
#include <optional>

using Shown = RecordingDialogs::Shown;

namespace {

QJsonObject Listing(const QString& rawStdout) {
    return {{"faults", QJsonObject{{"command", "dir"}, {"rawStdout", rawStdout}}}};
}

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

class TestModuleListing : public StartedProgramTest {
    Q_OBJECT
private Q_SLOTS:
    void listsTheModulesSorted();
    void listsTheWholeSimulatedDevice();
    void showsTheHeadingAloneForAnEmptyListing();
    void keepsThePreviousListingWhenALineIsBad();
    void keepsThePreviousListingWhenTheToolFails_data();
    void keepsThePreviousListingWhenTheToolFails();
    void showsFieldsHoldingSemicolonsWhole();
    void saysSoWhenTheToolIsMissing();
};

void TestModuleListing::listsTheModulesSorted() {
    m_program->folder.WriteState(Listing(Capture));
    m_program->form->btRetrieveFiles->click();

    QCOMPARE(m_program->form->Session().ToolCommandLine,
             QStringLiteral("javaloader.exe -u -w dir"));
    QCOMPARE(m_program->ReceivedSinceStart(), (QList<QStringList>{{"-u", "-w", "dir"}}));
    QCOMPARE(m_program->folder.ReadFile(RecordFile),
             QByteArray("Alpha;2.1;2  KB;\r\nbeta;0.9;121  KB;\r\nzeta;1.0;2  KB;\r\n"));
    QVERIFY(!QFile::exists(ListingCaptureFile));
    const StringGrid* grid = m_program->form->strgrdFileList;
    QCOMPARE(grid->RowCount(), 4);
    QCOMPARE(m_program->GridRow(0), (QStringList{"Name", "Version", "Size"}));
    QCOMPARE(m_program->GridRow(1), (QStringList{"Alpha", "2.1", "2  KB"}));
    QCOMPARE(m_program->GridRow(3), (QStringList{"zeta", "1.0", "2  KB"}));
    QCOMPARE(grid->Row(), 1);
    QCOMPARE(m_program->form->statusTexts, (QStringList{"Retrieving Files...", QString()}));
    QVERIFY(m_program->dialogs.shown.isEmpty());
}

void TestModuleListing::listsTheWholeSimulatedDevice() {
    m_program->form->btRetrieveFiles->click();
    const int modules = int(m_program->folder.State().value("modules").toArray().size());
    QCOMPARE(m_program->form->strgrdFileList->RowCount(), modules + 1);
    QCOMPARE(m_program->folder.ReadFile(RecordFile).count("\r\n"), modules);
}

void TestModuleListing::showsTheHeadingAloneForAnEmptyListing() {
    m_program->form->btRetrieveFiles->click();
    m_program->folder.WriteState(Listing("Name  Version  Size\r\n-----\r\n"));
    m_program->form->btRetrieveFiles->click();
    QCOMPARE(m_program->folder.ReadFile(RecordFile), QByteArray());
    QCOMPARE(m_program->form->strgrdFileList->RowCount(), 1);
    QCOMPARE(m_program->GridRow(0), (QStringList{"Name", "Version", "Size"}));
    QCOMPARE(m_program->form->strgrdFileList->Row(), 0);
}

void TestModuleListing::keepsThePreviousListingWhenALineIsBad() {
    m_program->folder.WriteState(Listing(Capture));
    m_program->form->btRetrieveFiles->click();
    const QByteArray records = m_program->folder.ReadFile(RecordFile);
    m_program->form->statusTexts.clear();

    m_program->folder.WriteState(Listing("Name\r\nfine 1.0 2048 \r\nBrokenModule 1.0.0 12x4 \r\n"));
    m_program->form->btRetrieveFiles->click();
    QCOMPARE(m_program->dialogs.shown,
             (QList<Shown>{{"message", "Blumdrift", "'12x4' is not a valid floating point value.",
                            MessageIcon::Error}}));
    QCOMPARE(m_program->form->strgrdFileList->RowCount(), 4);
    QCOMPARE(m_program->GridRow(1), (QStringList{"Alpha", "2.1", "2  KB"}));
    QCOMPARE(m_program->folder.ReadFile(RecordFile), records);
    QCOMPARE(m_program->form->statusTexts, QStringList{"Retrieving Files..."});
    QCOMPARE(m_program->form->PanelText(1), QString());

    m_program->folder.WriteState(Listing("fine 1.0 2048 \r\n"));
    m_program->form->btRetrieveFiles->click();
    QCOMPARE(m_program->folder.ReadFile(RecordFile), QByteArray("fine;1.0;2  KB;\r\n"));
    QVERIFY(!QFile::exists(ListingCaptureFile));
}

void TestModuleListing::keepsThePreviousListingWhenTheToolFails_data() {
    QTest::addColumn<QJsonObject>("faults");
    QTest::addColumn<QString>("message");
    QTest::newRow("status and a message")
        << QJsonObject{{"exitStatus", 1},
                       {"rawStdout", "fine 1.0 2048 \r\n"},
                       {"standardError", "Error: disk full\r\nsecond line\r\n"}}
        << "JavaLoader.exe failed: Error: disk full";
    QTest::newRow("status alone") << QJsonObject{{"exitStatus", 5}, {"rawStdout", "cut 1.0 2"}}
                                  << "JavaLoader.exe failed with status 5.";
    QTest::newRow("crash") << QJsonObject{{"crash", true}}
                           << "JavaLoader.exe stopped unexpectedly.";
}

// What a failed run printed, empty or cut short, is not the device's listing.
void TestModuleListing::keepsThePreviousListingWhenTheToolFails() {
    QFETCH(QJsonObject, faults);
    QFETCH(QString, message);
    m_program->folder.WriteState(Listing(Capture));
    m_program->form->btRetrieveFiles->click();
    const QByteArray records = m_program->folder.ReadFile(RecordFile);
    m_program->form->statusTexts.clear();

    faults.insert("command", "dir");
    m_program->folder.WriteState({{"faults", faults}});
    m_program->form->btRetrieveFiles->click();
    QCOMPARE(m_program->dialogs.shown,
             (QList<Shown>{{"message", "Error", message, MessageIcon::Error}}));
    QCOMPARE(m_program->form->strgrdFileList->RowCount(), 4);
    QCOMPARE(m_program->GridRow(3), (QStringList{"zeta", "1.0", "2  KB"}));
    QCOMPARE(m_program->folder.ReadFile(RecordFile), records);
    QVERIFY(!QFile::exists(ListingCaptureFile));
    QCOMPARE(m_program->form->statusTexts, (QStringList{"Retrieving Files...", QString()}));
}

void TestModuleListing::showsFieldsHoldingSemicolonsWhole() {
    m_program->folder.WriteState(Listing("beta 1;0 2048 \r\nalpha;backup 1.0 1024 \r\n"));
    m_program->form->btRetrieveFiles->click();
    QCOMPARE(m_program->folder.ReadFile(RecordFile),
             QByteArray("alpha;backup;1.0;1  KB;\r\nbeta;1;0;2  KB;\r\n"));
    QCOMPARE(m_program->GridRow(1), (QStringList{"alpha;backup", "1.0", "1  KB"}));
    QCOMPARE(m_program->GridRow(2), (QStringList{"beta", "1;0", "2  KB"}));
}

void TestModuleListing::saysSoWhenTheToolIsMissing() {
    m_program->folder.WriteFile(RecordFile, "kept;1;1  KB;\r\n");
    m_program->RemoveTool();
    QString statusWhileShown;
    m_program->dialogs.whileShown = [&] { statusWhileShown = m_program->form->PanelText(1); };
    m_program->form->btRetrieveFiles->click();
    QCOMPARE(m_program->dialogs.shown,
             (QList<Shown>{
                 {"message", "Error", "Could not run JavaLoader.exe - File does not exist."}}));
    QCOMPARE(statusWhileShown, QStringLiteral("Retrieving Files..."));
    QCOMPARE(m_program->form->PanelText(1), QString());
    QCOMPARE(m_program->folder.ReadFile(RecordFile), QByteArray("kept;1;1  KB;\r\n"));
    QCOMPARE(m_program->form->strgrdFileList->RowCount(), 2);
    QCOMPARE(m_program->GridRow(0), (QStringList{"", "", ""}));
}

QTEST_MAIN(TestModuleListing)
#include "tst_ModuleListing.moc"
