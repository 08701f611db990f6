// Names that Windows resolves otherwise than they are spelt: a file's 8.3 alias, the program's own
// files beside a module's copy, and a path the tool's code page cannot hold.
#include "operations/ModuleListing.h"
#include "operations/ModuleTransfer.h"
#include "support/WindowlessTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

class TestWindowsNames : public WindowlessTest {
    Q_OBJECT
private Q_SLOTS:
    void keepsTheFileThatAModuleNamedAfterItsAliasReaches();
    void leavesTheProgramsOwnFilesInPlace_data();
    void leavesTheProgramsOwnFilesInPlace();
    void loadsFromAFolderOutsideTheCodePageByItsShortPath();

private:
    void ListAndRemove(const QString& module);
    // The working folder's files that hold exactly these bytes.
    QStringList FilesHolding(const QByteArray& bytes) const;
    bool Erased() const;
};

namespace {

// What the simulated tool saves of a module.
constexpr qsizetype CopySize = 4096;

#ifdef Q_OS_WIN
// The 8.3 form the system gives the path; the path itself where it gives none.
QString ShortPath(const QString& path) {
    const std::wstring wide = QDir::toNativeSeparators(path).toStdWString();
    std::wstring shortPath(GetShortPathNameW(wide.c_str(), nullptr, 0), L'\0');
    const DWORD length = GetShortPathNameW(wide.c_str(), shortPath.data(), DWORD(shortPath.size()));
    shortPath.resize(length);
    return QString::fromStdWString(shortPath);
}

bool CodePageHolds(const QString& text) {
    return QString::fromLocal8Bit(text.toLocal8Bit()) == text;
}
#endif

} // namespace

void TestWindowsNames::ListAndRemove(const QString& module) {
    QVERIFY(m_program->Start());
    RetrieveFileListing(m_program->Context());
    QCOMPARE(m_program->window.GridCell(0, 1), module);
    m_program->window.SetGridCurrentRow(1);
    RemoveSelectedModule(m_program->Context());
}

QStringList TestWindowsNames::FilesHolding(const QByteArray& bytes) const {
    QStringList holding;
    for (const QString& name : QDir(m_program->folder.Path()).entryList(QDir::Files)) {
        if (m_program->folder.ReadFile(name) == bytes)
            holding << name;
    }
    return holding;
}

bool TestWindowsNames::Erased() const {
    const QList<QStringList> received = m_program->folder.Received();
    return std::any_of(received.begin(), received.end(),
                       [](const QStringList& arguments) { return arguments.contains("erase"); });
}

// The tool's save opens the copy's name as the system resolves it: under the alias of a long name
// (Wine makes "ALPH~SAA.COD" of "alphabetical_module.cod"), that is the long-named file.
void TestWindowsNames::keepsTheFileThatAModuleNamedAfterItsAliasReaches() {
#ifndef Q_OS_WIN
    QSKIP("Short (8.3) aliases are Windows' own");
#else
    const QByteArray own = "the user's own module, not a copy";
    m_program->folder.WriteFile("alphabetical_module.cod", own);
    const QFileInfo alias(ShortPath(m_program->folder.FilePath("alphabetical_module.cod")));
    if (alias.fileName() == QStringLiteral("alphabetical_module.cod"))
        QSKIP("This volume keeps no short names");
    const QString module = alias.completeBaseName();
    m_program->folder.WriteState(ModulesState({module}));

    ListAndRemove(module);

    // Set aside like an earlier copy, or the removal refused: the bytes are kept either way, and
    // a module gone from the device has its copy on the disk.
    QCOMPARE(FilesHolding(own).size(), 1);
    if (Erased()) {
        QStringList copies;
        for (const QString& name : QDir(m_program->folder.Path()).entryList(QDir::Files)) {
            if (m_program->folder.ReadFile(name).size() == CopySize)
                copies << name;
        }
        QCOMPARE(copies, QStringList{module + QStringLiteral(".cod")});
    } else {
        QVERIFY2(m_program->dialogs.MessageTexts().join(u'\n').contains("alphabetical_module.cod"),
                 qPrintable(m_program->dialogs.MessageTexts().join(u'\n')));
    }
#endif
}

void TestWindowsNames::leavesTheProgramsOwnFilesInPlace_data() {
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("ownFile");
    QTest::newRow("the program") << "Blumdrift"
                                 << "Blumdrift.exe";
    // One the driver does not load, so that a stand-in can take its place.
    QTest::newRow("a library beside it") << "Qt6Svg"
                                         << "Qt6Svg.dll";
}

// The removal runs in the program's own folder, as in a portable copy: a driver that removes as
// the program does stands for Blumdrift.exe there.
void TestWindowsNames::leavesTheProgramsOwnFilesInPlace() {
#ifndef Q_OS_WIN
    QSKIP("The program's folder holds its own files only on Windows");
#else
    QFETCH(QString, module);
    QFETCH(QString, ownFile);
    const QString program = m_program->folder.FilePath("Blumdrift.exe");
    QVERIFY(QFile::copy(QStringLiteral(REMOVAL_DRIVER_PATH), program));
    const QByteArray library = "a library of the program's";
    m_program->folder.WriteFile("Qt6Svg.dll", library);
    const QByteArray programBytes = m_program->folder.ReadFile("Blumdrift.exe");
    m_program->folder.WriteState(ModulesState({module}));

    QProcess removal;
    removal.setWorkingDirectory(m_program->folder.Path());
    removal.start(program, {});
    QVERIFY2(removal.waitForFinished(120000), qPrintable(removal.errorString()));

    QCOMPARE(m_program->folder.ReadFile("Blumdrift.exe"), programBytes);
    QCOMPARE(m_program->folder.ReadFile("Qt6Svg.dll"), library);
    const QStringList entries = QDir(m_program->folder.Path()).entryList(QDir::Files);
    QVERIFY2(entries.filter("set aside").isEmpty() && entries.filter("Earlier copy").isEmpty(),
             qPrintable(entries.join(u'\n')));
    QVERIFY(entries.contains(ownFile));
    // Refused before the save: the device is asked for nothing but the listing.
    const QList<QStringList> received = m_program->folder.Received();
    QCOMPARE(received, (QList<QStringList>{{"-u", "-w", "dir"}}));
#endif
}

// Wine, as Windows, gives a folder named outside the code page a short name of its own.
void TestWindowsNames::loadsFromAFolderOutsideTheCodePageByItsShortPath() {
#ifndef Q_OS_WIN
    QSKIP("The tool's code page is Windows' own");
#else
    const QString folder = QStringLiteral("\u0416\u043e\u0440\u0430");
    if (CodePageHolds(folder))
        QSKIP("The system's code page holds Cyrillic");
    QVERIFY(QDir(m_program->folder.Path()).mkdir(folder));
    m_program->folder.WriteFile(folder + QStringLiteral("/alpha.cod"), QByteArray(3000, 'c'));
    const QString path = m_program->folder.FilePath(folder + QStringLiteral("/alpha.cod"));
    const QString shortPath = ShortPath(path);
    QVERIFY(CodePageHolds(shortPath));
    QVERIFY(m_program->Start());
    m_program->dialogs.QueueFile(path);

    LoadModuleToDevice(m_program->Context());

    const QList<QStringList> received = m_program->folder.Received();
    QVERIFY(received.size() >= 2);
    QCOMPARE(received[1], (QStringList{"-u", "-w", "load", shortPath}));
    QCOMPARE(m_program->dialogs.MessageTexts(), QStringList());
#endif
}

QTEST_GUILESS_MAIN(TestWindowsNames)
#include "tst_WindowsNames.moc"
