// The working folder's scratch names are the program's: a link or a FIFO that someone left at
// one is removed, never written through and never waited on.
#include "operations/EverydayOperations.h"
#include "operations/ModuleListing.h"
#include "startup/DeviceQuery.h"
#include "support/ProgramTest.h"
#include "ui/controls/StringGrid.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <sys/stat.h>
#endif

namespace {

const QByteArray Outside = "a file outside the working folder";

// A real link or FIFO at the name; false where the system cannot make one.
bool MakeSpecialFile(const QString& kind, const QString& name, const QString& target) {
#ifdef Q_OS_WIN
    if (kind != QStringLiteral("link"))
        return false;
    return CreateSymbolicLinkW(
        reinterpret_cast<const wchar_t*>(name.utf16()),
        reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(target).utf16()),
        SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
#else
    if (kind == QStringLiteral("link"))
        return QFile::link(target, name);
    return mkfifo(QFile::encodeName(name).constData(), 0600) == 0;
#endif
}

} // namespace

class TestSpecialFiles : public ProgramTest {
    Q_OBJECT
private Q_SLOTS:
    void neverWritesThroughOrWaitsOn_data();
    void neverWritesThroughOrWaitsOn();

private:
    // Each test puts its special file in place first.
    void StartProgram() override {}
};

void TestSpecialFiles::neverWritesThroughOrWaitsOn_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    for (const char* kind : {"link", "fifo"}) {
        for (const QString& name : {DeviceInfoCaptureFile, ListingCaptureFile, RecordFile,
                                    EventLogFile, QStringLiteral("BBScreenShot.bmp")})
            QTest::addRow("%s %s", kind, qPrintable(name)) << QString::fromLatin1(kind) << name;
    }
}

void TestSpecialFiles::neverWritesThroughOrWaitsOn() {
    QFETCH(QString, kind);
    QFETCH(QString, name);
    const QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("target"));
    QFile outside(target);
    QVERIFY(outside.open(QIODevice::WriteOnly) && outside.write(Outside) == Outside.size());
    outside.close();

    ProgramFixture& program = *m_program;
    if (!MakeSpecialFile(kind, name, target))
        QSKIP("This system makes no such file here");
    program.Start();
    QVERIFY(!program.form->EndRequested());
    QVERIFY(program.form->PanelText(0).startsWith(QStringLiteral("OS Version: ")));
    program.form->btRetrieveFiles->click();
    program.form->btGetEventLog->click();
    program.form->btScreenShot->click();

    QCOMPARE(program.dialogs.MessageTexts(), QStringList());
    QVERIFY(program.form->strgrdFileList->RowCount() > 1);
    QCOMPARE(program.shell.launched.size(), 2);
    QVERIFY(!QFileInfo(name).isSymLink());
    if (QFileInfo::exists(name))
        QVERIFY(QFileInfo(name).isFile());
    QVERIFY(outside.open(QIODevice::ReadOnly));
    QCOMPARE(outside.readAll(), Outside);
}

QTEST_MAIN(TestSpecialFiles)
#include "tst_SpecialFiles.moc"
