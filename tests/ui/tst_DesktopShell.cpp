#include "support/RecordingDialogs.h"
#include "ui/DesktopShell.h"

#include <QDesktopServices>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// Stands in for the desktop's opener of local files.
class FileOpener : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void Open(const QUrl& url) { opened << url; }
};

class TestDesktopShell : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void opensTheDocumentInTheDesktopsProgram_data();
    void opensTheDocumentInTheDesktopsProgram();
    void saysSoWhenTheDesktopHasNothingToOpenItWith_data();
    void saysSoWhenTheDesktopHasNothingToOpenItWith();

private:
    QTemporaryDir m_folder;
    QTemporaryDir m_emptyPath;
};

void TestDesktopShell::initTestCase() {
#ifdef Q_OS_WIN
    QSKIP("Windows hands files to its shell, whose result is not looked at");
#endif
    QVERIFY(m_folder.isValid());
    QVERIFY(QDir::setCurrent(m_folder.path()));
    // A desktop without any opener: nothing to find on the search path, no browser named.
    QVERIFY(m_emptyPath.isValid());
    qputenv("PATH", m_emptyPath.path().toLocal8Bit());
    qunsetenv("BROWSER");
    qunsetenv("DEFAULT_BROWSER");
}

void TestDesktopShell::opensTheDocumentInTheDesktopsProgram_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QString>("document");
    QTest::newRow("screenshot") << "mspaint.exe"
                                << "BBScreenShot.bmp"
                                << "BBScreenShot.bmp";
    QTest::newRow("event log") << "notepad.exe"
                               << "EventLog.log"
                               << "EventLog.log";
    QTest::newRow("help") << "Blumdrift.chm" << QString() << "Blumdrift.chm";
}

void TestDesktopShell::opensTheDocumentInTheDesktopsProgram() {
    QFETCH(QString, file);
    QFETCH(QString, parameters);
    QFETCH(QString, document);
    FileOpener opener;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "Open");
    RecordingDialogs dialogs;
    DesktopShell shell(dialogs);
    shell.Launch(file, parameters);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(opener.opened, QList<QUrl>{QUrl::fromLocalFile(m_folder.filePath(document))});
    QVERIFY(dialogs.shown.isEmpty());
}

void TestDesktopShell::saysSoWhenTheDesktopHasNothingToOpenItWith_data() {
    opensTheDocumentInTheDesktopsProgram_data();
}

void TestDesktopShell::saysSoWhenTheDesktopHasNothingToOpenItWith() {
    QFETCH(QString, file);
    QFETCH(QString, parameters);
    QFETCH(QString, document);
    RecordingDialogs dialogs;
    DesktopShell shell(dialogs);
    shell.Launch(file, parameters);
    const RecordingDialogs::Shown expected{
        QStringLiteral("message"), QStringLiteral("Blumdrift"),
        QStringLiteral("Could not open %1 - the desktop has no program to open it. On Linux, "
                       "xdg-utils provides one.")
            .arg(QDir::toNativeSeparators(m_folder.filePath(document))),
        MessageIcon::Error};
    QCOMPARE(dialogs.shown, QList<RecordingDialogs::Shown>{expected});
}

QTEST_MAIN(TestDesktopShell)
#include "tst_DesktopShell.moc"
