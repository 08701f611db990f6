#include "tool/ToolPath.h"

#ifdef Q_OS_WIN
#include "base/AppError.h"
#include "base/WindowsErrorText.h"
#include <qt_windows.h>
#endif

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The load's module file as the device tool, which reads its command line in the system's code
// page, is given it.
class TestToolPath : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void givesAPathTheCodePageHoldsAsItIs();
    void givesAPathOutsideTheCodePageAsItsShortForm();
    void refusesAPathWithoutAFormTheToolCanRead();
};

namespace {

const QString NotDone = QStringLiteral("The module was not loaded onto the device.");
// A folder name that the Western code pages cannot hold.
const QString Cyrillic = QStringLiteral("\u0416\u043e\u0440\u0430");

QString MakeModule(const QTemporaryDir& dir, const QString& folder) {
    const QString path = dir.filePath(folder + QStringLiteral("/alpha.cod"));
    QFile file(path);
    if (!QDir(dir.path()).mkdir(folder) || !file.open(QIODevice::WriteOnly) ||
        file.write("module") != 6)
        return {};
    return path;
}

bool CodePageHolds(const QString& text) {
    return QString::fromLocal8Bit(text.toLocal8Bit()) == text;
}

} // namespace

void TestToolPath::cleanup() {
#ifdef Q_OS_WIN
    AnswerShortPaths(nullptr);
#endif
}

void TestToolPath::givesAPathTheCodePageHoldsAsItIs() {
    QTemporaryDir dir;
    const QString path = MakeModule(dir, QStringLiteral("J\u00f6rg's modules"));
    QVERIFY(!path.isEmpty());
    if (!CodePageHolds(path))
        QSKIP("The system's code page cannot hold \"\u00f6\"");
    const ToolPath given = PathForTool(path, NotDone);
    QCOMPARE(given.path, path);
    QCOMPARE(given.refusal, QString());
}

void TestToolPath::givesAPathOutsideTheCodePageAsItsShortForm() {
    QTemporaryDir dir;
    const QString path = MakeModule(dir, Cyrillic);
    QVERIFY(!path.isEmpty());
    const ToolPath given = PathForTool(path, NotDone);
    QCOMPARE(given.refusal, QString());
    QVERIFY(given.path);
#ifdef Q_OS_WIN
    if (CodePageHolds(Cyrillic))
        QSKIP("The system's code page holds Cyrillic");
    // The short form names the same file, in letters the code page holds.
    QVERIFY(CodePageHolds(*given.path));
    QVERIFY(!given.path->contains(Cyrillic));
    QVERIFY(given.path->endsWith(QStringLiteral("\\alpha.cod")));
    QFile file(*given.path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("module"));
#else
    // Elsewhere the tool takes the path's bytes as they are.
    QCOMPARE(*given.path, path);
#endif
}

void TestToolPath::refusesAPathWithoutAFormTheToolCanRead() {
#ifndef Q_OS_WIN
    QSKIP("The code page and short names are Windows' own");
#else
    QTemporaryDir dir;
    const QString path = MakeModule(dir, Cyrillic);
    QVERIFY(!path.isEmpty());
    if (CodePageHolds(Cyrillic))
        QSKIP("The system's code page holds Cyrillic");
    const QString native = QDir::toNativeSeparators(path);
    const QString start =
        native + QStringLiteral(" cannot be handed to JavaLoader.exe, which reads "
                                "its command line in the system's code page: "
                                "the code page cannot hold the path, and ");

    // Windows gives the path itself for its short form where the volume keeps no short names,
    // as on an exFAT stick; Wine gives every file one, so that answer is the test's.
    AnswerShortPaths([](const QString& asked) -> std::optional<QString> { return asked; });
    ToolPath given = PathForTool(path, NotDone);
    QCOMPARE(given.path, std::nullopt);
    QCOMPARE(given.refusal,
             start + QStringLiteral("its disk keeps no short (8.3) name for it. ") + NotDone);

    AnswerShortPaths(nullptr);
    QVERIFY(QFile::remove(path));
    given = PathForTool(path, NotDone);
    QCOMPARE(given.path, std::nullopt);
    QCOMPARE(given.refusal, start + QStringLiteral("its short form could not be read: ") +
                                TrimmedSystemText(WindowsErrorText(ERROR_FILE_NOT_FOUND)) +
                                QStringLiteral(". ") + NotDone);
#endif
}

QTEST_GUILESS_MAIN(TestToolPath)
#include "tst_ToolPath.moc"
