/*
 * Tests a simulated device tool, JavaLoader.exe, by running it as a separate process in a fresh
 * working folder and checking its standard output, standard error, exit code, the JSON state file
 * it keeps and the log of the arguments it received. init installs the tool into a new
 * SimWorkingFolder before each test function, and cleanup deletes that folder afterwards. A test
 * sets up the run with WriteState and WriteFaults, runs the tool once or more, then reads back
 * State, ReadFile and Received. Most runs go through QProcess with separate arguments.
 * runAsTheProgram builds one quoted command line and runs it through RunProcess. Each data-driven
 * test gets its rows from the matching _data slot.
 */
#include "base/LocalText.h"
#include "process/CommandLine.h"
#include "process/ProcessRun.h"
#include "sim/Module.h"
#include "sim/WorkingFolder.h"
#include "support/SimWorkingFolder.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QtEndian>
#include <memory>

// QTest finds these overloads when a QCOMPARE of JSON values fails, so both sides print as one
// compact line of JSON instead of an unreadable value.
char* toString(const QJsonObject& object) {
    return QTest::toString(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

char* toString(const QJsonArray& array) {
    return QTest::toString(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

namespace {

// File names in the working folder that several tests compare folder listings against.
const QString Tool = QStringLiteral("JavaLoader.exe");
const QString StateFile = WorkingFolder::StateFileName;
const QString ReceivedLog = WorkingFolder::ReceivedLogName;

// Holds what one finished run left behind. The defaults are only seen on a default-built value,
// because Wait fills in every field.
struct Finished {
    QByteArray out;
    QByteArray err;
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
};

// Waits up to 30 seconds, then kills the process so that a tool that hangs fails the test instead
// of blocking it. The output is read only after the process has finished, so nothing is lost. A
// killed process reports CrashExit.
Finished Wait(QProcess& process) {
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
    }
    return {process.readAllStandardOutput(), process.readAllStandardError(), process.exitCode(),
            process.exitStatus()};
}

// Puts -u and a bare -w (empty password) in front and splits on single blanks. Command("erase -f
// x") gives {"-u","-w","erase","-f","x"}. Command("screenshot ") ends in an empty word, which is
// how the malformed rows get an empty operand.
QStringList Command(const QString& words) {
    return QStringList{QStringLiteral("-u"), QStringLiteral("-w")} + words.split(QLatin1Char(' '));
}

// Field order is name, version, size in bytes, and whether the module is a system module.
QJsonObject ModuleJson(const QString& name, const QString& version, qint64 size, bool system) {
    return ModuleToJson({name, version, size, system});
}

const QJsonObject CoreBoot = ModuleJson(QStringLiteral("core_boot"), "1.0.0.1", 4096, true);
const QJsonObject Diary = ModuleJson(QStringLiteral("app_diary"), "2.1.0", 8192, false);
const QJsonObject Scratchpad = ModuleJson(QStringLiteral("Scratchpad"), "1.0.0", 7, false);
// Maps a module name to its bytes in Base64. "scratch" is 7 bytes, which matches the size 7 given
// to Scratchpad.
const QJsonObject ScratchpadData{
    {"Scratchpad", QString::fromLatin1(QByteArray("scratch").toBase64())}};

// Twenty years slow, so event timestamps show whether the device clock or the host's was used.
constexpr qint64 SlowClock = -631152000;

// Three modules, one of them holding stored data, one older event-log entry, two user files (one
// inside a folder and with a blank in its name) and the slow clock.
QJsonObject SmallDevice() {
    return {{"modules", QJsonArray{CoreBoot, Diary, Scratchpad}},
            {"moduleData", ScratchpadData},
            {"eventLog", QJsonArray{"2024-01-01 00:00:00  Older entry"}},
            {"userFiles", QJsonArray{"a.txt", "docs/b c.txt"}},
            {"clockOffsetSeconds", SlowClock}};
}

// Drops one trailing CR from each piece so that CRLF output compares line by line. Output that
// ends in a line end gives an empty last element.
QList<QByteArray> Lines(const QByteArray& out) {
    QList<QByteArray> lines = out.split('\n');
    for (QByteArray& line : lines)
        line.chop(line.endsWith('\r') ? 1 : 0);
    return lines;
}

// The lines between the heading and the final line end that are neither separators nor the line
// after one.
QList<QByteArray> ModuleLines(const QByteArray& out) {
    // Index 0 is the heading. The loop stops before the last element, which is the empty piece
    // after the final line end. A separator line takes both increments, so the line after it is
    // skipped too. For example, {"Name", "-----", "Sub", "a 1 2 ", ""} yields {"a 1 2 "}.
    const QList<QByteArray> lines = Lines(out);
    QList<QByteArray> modules;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i)
        if (lines[i].startsWith("-----"))
            ++i;
        else
            modules.append(lines[i]);
    return modules;
}

// Builds "name version size" for each module. This matches a listed line once simplified() has
// collapsed its column padding and removed the trailing blank.
QStringList ModuleWords(const QJsonArray& modules) {
    QStringList words;
    for (const QJsonValue& module : modules) {
        words.append(QStringList{module["name"].toString(), module["version"].toString(),
                                 QString::number(module["size"].toInteger())}
                         .join(QLatin1Char(' ')));
    }
    return words;
}

// Reads the standard BMP header fields at byte offsets 2 (file size), 18 (width), 22 (height) and
// 28 (bits per pixel, 16 bits wide). The input needs at least 30 bytes.
QList<quint32> BmpHeader(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    return {qFromLittleEndian<quint32>(data + 2), qFromLittleEndian<quint32>(data + 18),
            qFromLittleEndian<quint32>(data + 22), qFromLittleEndian<quint16>(data + 28)};
}

} // namespace

class TestSimTool : public QObject {
    Q_OBJECT

private:
    // A new folder for each test function, so no state, faults or logs carry over from one test to
    // the next.
    std::unique_ptr<SimWorkingFolder> m_folder;

    // Does not wait for the start. The caller owns the process and must wait on it.
    std::unique_ptr<QProcess> StartTool(const QStringList& arguments) const {
        auto process = std::make_unique<QProcess>();
        process->start(m_folder->FilePath(Tool), arguments);
        return process;
    }

    // The temporary pointer lives until the end of the full expression, so the process stays alive
    // while Wait runs on it.
    Finished runTool(const QStringList& arguments) const { return Wait(*StartTool(arguments)); }

    // The command run as the program runs the tool, each word handed over as the bytes its text
    // holds; QProcess would hand it over as UTF-8.
    Finished runAsTheProgram(const QString& command) const {
        // QBuffer is used so that RunProcess collects standard output into memory.
        QBuffer output;
        output.open(QIODevice::WriteOnly);
        ProcessRequest request;
        request.commandLine =
            QuoteArgument(m_folder->FilePath(Tool)) + QStringLiteral(" -u -w ") + command;
        // Any ending other than a normal exit is reported as CrashExit, so it matches what
        // QProcess-based runs give.
        const ProcessRun run = RunProcess(request, &output);
        return {output.data(), run.standardError, run.exitCode,
                run.ending == ProcessRun::Ending::Exited ? QProcess::NormalExit
                                                         : QProcess::CrashExit};
    }

    // What lies in the folder, less the log of exact command lines that the tool keeps on
    // Windows only.
    QStringList FolderFiles() const {
        // Sorted by name, so the lists compare in a fixed order.
        QStringList files = QDir(m_folder->Path()).entryList(QDir::Files, QDir::Name);
        files.removeAll(WorkingFolder::CommandLineLogName);
        return files;
    }

private Q_SLOTS:
    void init() {
        m_folder = std::make_unique<SimWorkingFolder>();
        m_folder->InstallTool();
    }

    void cleanup() { m_folder.reset(); }

    void deviceInfoShowsOsVersionInFourthLine_data() {
        QTest::addColumn<QJsonObject>("given");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("osVersion");
        // An empty state and an empty password give the plain "-w" argument.
        QTest::newRow("default device") << QJsonObject() << QString() << "4050112";
        QTest::newRow("own version, password with blank")
            << QJsonObject{{"osVersion", "A0B1C2D"}, {"password", "x y"}} << "x y"
            << "A0B1C2D";
    }

    void deviceInfoShowsOsVersionInFourthLine() {
        QFETCH(QJsonObject, given);
        QFETCH(QString, password);
        QFETCH(QString, osVersion);
        m_folder->WriteState(given);

        // The password is joined onto -w as one argument, so "x y" goes over as "-wx y".
        const Finished run = runTool({"-u", "-w" + password, "deviceinfo"});

        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        // Every LF count must equal the CRLF count, so no line end is a bare LF.
        QCOMPARE(run.out.count('\n'), run.out.count("\r\n"));
        const QList<QByteArray> lines = Lines(run.out);
        QVERIFY(lines.size() > 4);
        // The fourth line has a fixed-width label and the value padded to the same column.
        QCOMPARE(lines[3], "OS Version:        " + osVersion.toLatin1());
        QCOMPARE(lines.last(), QByteArray());
    }

    void dirListsEveryModule_data() {
        QTest::addColumn<QJsonObject>("given");
        QTest::addColumn<int>("modules");
        const QJsonObject wide =
            ModuleJson("a_module_name_far_wider_than_32_chars", "10.20.30.40", 921600, false);
        // The default device has 44 modules. The count is checked against the state file read
        // after the run.
        QTest::newRow("default device") << QJsonObject() << 44;
        QTest::newRow("name wider than its column")
            << QJsonObject{{"modules", QJsonArray{CoreBoot, wide}}} << 2;
        QTest::newRow("no applications") << QJsonObject{{"modules", QJsonArray{CoreBoot}}} << 1;
    }

    void dirListsEveryModule() {
        QFETCH(QJsonObject, given);
        QFETCH(int, modules);
        m_folder->WriteState(given);

        const Finished run = runTool(Command("dir"));

        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.out.count('\n'), run.out.count("\r\n"));
        QVERIFY(run.out.startsWith("Name "));
        QVERIFY(run.out.endsWith("\r\n"));
        QStringList listed;
        // Each module line starts with a name, a version and a number separated by blanks, and has
        // a blank after the size.
        for (const QByteArray& line : ModuleLines(run.out)) {
            QVERIFY2(QRegularExpression("^\\S+ +\\S+ +\\d+ ").match(line).hasMatch(),
                     line.constData());
            listed.append(QString::fromLatin1(line.simplified()));
        }
        // The expected list comes from the state file after the run, so rows with an empty given
        // state are still checked. Both lists are sorted, so the listing order is not tested.
        QStringList expected = ModuleWords(m_folder->State()["modules"].toArray());
        QCOMPARE(expected.size(), modules);
        expected.sort();
        listed.sort();
        QCOMPARE(listed, expected);
    }

    void refusesWithoutChange_data() {
        QTest::addColumn<QJsonObject>("given");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("error");
        const QJsonObject secret{{"password", "secret"}};
        // The password differs only in letter case. The row where no password is set passes "-w "
        // with a blank, which is a non-empty password.
        QTest::newRow("wrong password") << secret << QStringList{"-u", "-wSecret", "settime"}
                                        << QByteArray("Error: invalid password\n");
        QTest::newRow("password left out")
            << secret << Command("settime") << QByteArray("Error: invalid password\n");
        QTest::newRow("password where none is set")
            << QJsonObject() << QStringList{"-u", "-w ", "dir"}
            << QByteArray("Error: invalid password\n");
        QTest::newRow("detached") << QJsonObject{{"attached", false}} << Command("deviceinfo")
                                  << QByteArray("Error: no device attached\n");
        QTest::newRow("erase unknown module") << SmallDevice() << Command("erase -f MapsViewer")
                                              << QByteArray("Error: no module named MapsViewer\n");
        QTest::newRow("save unknown module") << SmallDevice() << Command("save app_Diary")
                                             << QByteArray("Error: no module named app_Diary\n");
        QTest::newRow("load missing file") << SmallDevice() << Command("load missing.cod")
                                           << QByteArray("Error: cannot load missing.cod\n");
    }

    void refusesWithoutChange() {
        QFETCH(QJsonObject, given);
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, error);
        m_folder->WriteState(given);
        // A byte-for-byte copy, so a refusal must leave the state file exactly as it was.
        const QByteArray before = m_folder->ReadFile(StateFile);

        const Finished run = runTool(arguments);

        // Refusals exit with 1, whereas malformed arguments exit with 2. Apart from the state
        // file, a refusal writes only the received log.
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.err, error);
        QCOMPARE(m_folder->ReadFile(StateFile), before);
        QCOMPARE(FolderFiles(), QStringList({Tool, StateFile, ReceivedLog}));
    }

    void rejectsMalformedArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("nothing") << QStringList();
        QTest::newRow("no -u") << QStringList{"-w", "dir"};
        QTest::newRow("-u in capitals") << QStringList{"-U", "-w", "dir"};
        QTest::newRow("no -w") << QStringList{"-u", "dir"};
        QTest::newRow("-w after the command") << QStringList{"-u", "dir", "-w"};
        QTest::newRow("no command") << QStringList{"-u", "-w"};
        QTest::newRow("unknown command") << Command("format");
        QTest::newRow("command in capitals") << Command("DIR");
        QTest::newRow("operand for dir") << Command("dir MapsViewer");
        QTest::newRow("screenshot without name") << Command("screenshot");
        QTest::newRow("screenshot with empty name") << Command("screenshot ");
        QTest::newRow("two load paths") << Command("load a.cod b.cod");
        QTest::newRow("save without name") << Command("save");
        QTest::newRow("erase without -f") << Command("erase MapsViewer");
        QTest::newRow("erase -f without name") << Command("erase -f");
        QTest::newRow("wipe without flag") << Command("wipe");
        QTest::newRow("wipe with unknown flag") << Command("wipe -x");
        QTest::newRow("wipe with both flags") << Command("wipe -a -f");
    }

    void rejectsMalformedArguments() {
        QFETCH(QStringList, arguments);

        const Finished run = runTool(arguments);

        // A malformed call writes no state file, yet the received log still records its arguments
        // exactly as given, even when there are none.
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QByteArray());
        QVERIFY2(run.err.startsWith("usage: JavaLoader -u -w<password> COMMAND\n"),
                 run.err.constData());
        QCOMPARE(FolderFiles(), QStringList({Tool, ReceivedLog}));
        QCOMPARE(m_folder->Received(), QList<QStringList>{arguments});
    }

    void commandChangesState_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("event");
        QTest::addColumn<int>("events");
        QTest::newRow("erase an application")
            << Command("erase -f app_diary")
            << QJsonObject{{"modules", QJsonArray{CoreBoot, Scratchpad}}} << QByteArray()
            << "Module erased: app_diary" << 2;
        QTest::newRow("erase a loaded module")
            << Command("erase -f Scratchpad")
            << QJsonObject{{"modules", QJsonArray{CoreBoot, Diary}}, {"moduleData", QJsonObject()}}
            << QByteArray() << "Module erased: Scratchpad" << 2;
        QTest::newRow("wipe applications")
            << Command("wipe -a")
            << QJsonObject{{"modules", QJsonArray{CoreBoot}}, {"moduleData", QJsonObject()}}
            << QByteArray() << "Applications wiped" << 2;
        QTest::newRow("wipe file system")
            << Command("wipe -f") << QJsonObject{{"userFiles", QJsonArray()}} << QByteArray()
            << "File system wiped" << 2;
        QTest::newRow("reset to factory")
            << Command("resettofactory")
            << QJsonObject{{"itPolicy", QJsonObject{{"name", "Factory"},
                                                    {"revision", 0},
                                                    {"passwordRequired", false},
                                                    {"minPasswordLength", 0},
                                                    {"cameraAllowed", true}}}}
            << QByteArray() << "IT policy reset to factory" << 2;
        QTest::newRow("set time") << Command("settime") << QJsonObject{{"clockOffsetSeconds", 0}}
                                  << QByteArray() << "Clock set from host" << 2;
        QTest::newRow("read event log")
            << Command("eventlog") << QJsonObject()
            << QByteArray("2024-01-01 00:00:00  Older entry\r\n") << "Event log read" << 2;
        QTest::newRow("clear event log, keeping only its own entry")
            << Command("clearlog") << QJsonObject() << QByteArray() << "Event log cleared" << 1;
    }

    void commandChangesState() {
        QFETCH(QStringList, arguments);
        QFETCH(QJsonObject, changes);
        QFETCH(QByteArray, output);
        QFETCH(QString, event);
        QFETCH(int, events);
        m_folder->WriteState(SmallDevice());
        // After one dir run, the event log is written back to the single older entry. Afterwards
        // the log holds that entry plus the command's own entry (2), or only its own entry when
        // clearlog empties it (1).
        QCOMPARE(runTool(Command("dir")).exitCode, 0);
        m_folder->WriteState({{"eventLog", SmallDevice()["eventLog"]}});
        // Expected state is the state before the run, without the log, with each changed key of
        // the row laid over it.
        QJsonObject expected = m_folder->State();
        expected.remove("eventLog");
        for (auto it = changes.begin(); it != changes.end(); ++it)
            expected.insert(it.key(), it.value());

        const Finished run = runTool(arguments);

        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.out, output);
        QJsonObject state = m_folder->State();
        // The log is taken out so the rest of the state compares as a whole, and the log is
        // checked by count and by its last entry.
        const QJsonArray log = state.take("eventLog").toArray();
        QCOMPARE(state, expected);
        QCOMPARE(log.size(), events);
        const QRegularExpressionMatch entry =
            QRegularExpression("^(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)  (.+)$")
                .match(log.last().toString());
        QVERIFY(entry.hasMatch());
        QCOMPARE(entry.captured(2), event);
        // Device time is host time plus the offset left in the state. settime sets the offset to
        // 0, and the other rows keep SlowClock, -631152000 s, about 20 years. The one-hour
        // tolerance is far below that, so a stamp made with the wrong clock fails.
        const QDateTime deviceNow =
            QDateTime::currentDateTime().addSecs(state["clockOffsetSeconds"].toInteger());
        const QDateTime stamp = QDateTime::fromString(entry.captured(1), "yyyy-MM-dd hh:mm:ss");
        QVERIFY2(qAbs(stamp.secsTo(deviceNow)) < 3600, qPrintable(entry.captured(1)));
    }

    void loadedModuleSavesBackItsBytes() {
        m_folder->WriteState(SmallDevice());
        QVERIFY(QDir(m_folder->Path()).mkdir("sub dir"));
        const QString source = m_folder->FilePath("sub dir/my app.cod");

        // A 12-byte payload with a NUL, CR LF and 0xFF, and a 70000-byte payload. The file "my
        // app.cod" loads as module my_app, version 1.0.0, with the payload's size.
        for (const QByteArray& bytes :
             {QByteArray("\x00\x01\r\n\xff module", 12), QByteArray(70000, 'Z')}) {
            m_folder->WriteFile("sub dir/my app.cod", bytes);
            QCOMPARE(runTool({"-u", "-w", "load", source}).exitCode, 0);
            // The source file is removed before the save, so the bytes of my_app.cod can only come
            // from the device state.
            QVERIFY(QFile::remove(source));
            QCOMPARE(m_folder->State()["modules"].toArray(),
                     QJsonArray({CoreBoot, Diary, Scratchpad,
                                 ModuleJson("my_app", "1.0.0", bytes.size(), false)}));
            QCOMPARE(runTool(Command("save my_app")).exitCode, 0);
            QCOMPARE(m_folder->ReadFile("my_app.cod"), bytes);
        }
    }

    // A name in bytes that are no UTF-8 (café in Latin-1) is listed as those bytes, and saved,
    // under those bytes, and erased when given them.
    void keepsTheBytesOfANameThatIsNoUtf8() {
        const QByteArray bytes("caf\xe9");
        const QString name = FromLocal8BitExact(bytes);
        m_folder->WriteState(ModulesState({name}));

        const Finished dir = runAsTheProgram("dir");
        QCOMPARE(dir.exitCode, 0);
        // Four name bytes plus 28 blanks make a 32-wide name column. "1.0" plus 16 blanks makes a
        // 19-wide version column. Then come the size and a blank.
        QCOMPARE(ModuleLines(dir.out), (QList<QByteArray>{bytes + QByteArray(28, ' ') + "1.0" +
                                                          QByteArray(16, ' ') + "4096 "}));
        QCOMPARE(runAsTheProgram("save " + name).exitCode, 0);
        QCOMPARE(m_folder->ReadFile(name + ".cod").size(), 4096);
        // No file with a replacement character in its name is written, so the name was not
        // converted on its way to a file name.
        QVERIFY(!QFile::exists(m_folder->FilePath(QStringLiteral(u"caf\ufffd.cod"))));
        QCOMPARE(runAsTheProgram("erase -f " + name).exitCode, 0);
        QCOMPARE(m_folder->State()["modules"].toArray(), QJsonArray());
        // The second erase finds nothing, and its error gives the name back in the same bytes.
        QCOMPARE(runAsTheProgram("erase -f " + name).err, "Error: no module named " + bytes + '\n');
        QCOMPARE(m_folder->Received(),
                 (QList<QStringList>{Command("dir"), Command("save " + name),
                                     Command("erase -f " + name), Command("erase -f " + name)}));
    }

    void savedBuiltInModuleHasItsSizeEveryTime() {
        QCOMPARE(runTool(Command("save MapsViewer")).exitCode, 0);
        const QByteArray first = m_folder->ReadFile("MapsViewer.cod");
        QVERIFY(QFile::remove(m_folder->FilePath("MapsViewer.cod")));
        QCOMPARE(runTool(Command("save MapsViewer")).exitCode, 0);

        // Both saves give the same 318464 bytes. Fewer than one byte in 64 is NUL, so the copy is
        // not mostly zero fill.
        QCOMPARE(first.size(), 318464);
        QCOMPARE(m_folder->ReadFile("MapsViewer.cod"), first);
        QVERIFY(first.count('\0') < first.size() / 64);
    }

    void screenshotWritesBmp_data() {
        QTest::addColumn<QJsonObject>("faults");
        QTest::addColumn<bool>("written");
        QTest::newRow("home screen") << QJsonObject() << true;
        // A fault with a "command" key applies only to that command, so the third row's fault
        // leaves the screenshot written.
        QTest::newRow("noScreenshot fault") << QJsonObject{{"noScreenshot", true}} << false;
        QTest::newRow("noScreenshot for another command")
            << QJsonObject{{"command", "dir"}, {"noScreenshot", true}} << true;
    }

    void screenshotWritesBmp() {
        QFETCH(QJsonObject, faults);
        QFETCH(bool, written);
        m_folder->WriteFaults(QString(), faults);

        const Finished run = runTool(Command("screenshot shot.bmp"));

        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(QFile::exists(m_folder->FilePath("shot.bmp")), written);
        if (written) {
            const QByteArray bmp = m_folder->ReadFile("shot.bmp");
            QVERIFY(bmp.startsWith("BM"));
            // The header's file size must equal the real file size, and the picture is 320 by 240
            // at 24 bits per pixel.
            QCOMPARE(BmpHeader(bmp), QList<quint32>({quint32(bmp.size()), 320, 240, 24}));
            QCOMPARE(QImage::fromData(bmp, "BMP").size(), QSize(320, 240));
        }
    }

    void screenshotShowsDeviceClock() {
        QList<QByteArray> shots;
        // Offsets of zero and six hours give pictures of the same size but different bytes, so the
        // screenshot draws the device clock.
        for (const qint64 offset : {0, 6 * 3600}) {
            m_folder->WriteState({{"clockOffsetSeconds", offset}});
            QCOMPARE(runTool(Command("screenshot shot.bmp")).exitCode, 0);
            shots.append(m_folder->ReadFile("shot.bmp"));
        }
        QCOMPARE(shots[0].size(), shots[1].size());
        QVERIFY(shots[0] != shots[1]);
    }

    void receivedLogRecordsEveryInvocation() {
        const QList<QStringList> invocations{
            Command("dir"),
            {"-u", "-wx y", "load", "/home/u/my app.cod"},
            {"bogus"},
            {},
            {"-u", "-w", "save", "Caf\u00e9 \"quoted\" \\ name"},
        };
        for (const QStringList& arguments : invocations)
            runTool(arguments);

        QList<QStringList> logged = invocations;
        // The received log stores the password argument masked, and the password text never
        // appears in the log file. Each call is one JSON array on its own line.
        logged[1][1] = MaskedPassword;
        QCOMPARE(m_folder->Received(), logged);
        QVERIFY(!m_folder->ReadFile(ReceivedLog).contains("x y"));
        QVERIFY(m_folder->ReadFile(ReceivedLog).startsWith("[\"-u\",\"-w\",\"dir\"]\n"));
    }

    void outputFaults_data() {
        QTest::addColumn<QJsonObject>("faults");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("event");
        // rawStdout replaces the output as given, with CR line ends kept and no line end added.
        // The command is still carried out, as the event shows.
        QTest::newRow("rawStdout with CR line ends, no final line end")
            << QJsonObject{{"rawStdout", "one\rtwo\rthree"}} << Command("settime")
            << QByteArray("one\rtwo\rthree") << 0 << "Clock set from host";
        QTest::newRow("rawStdout for its command")
            << QJsonObject{{"command", "dir"}, {"rawStdout", "x"}} << Command("dir")
            << QByteArray("x") << 0 << "Module directory read";
        QTest::newRow("deviceInfoLines")
            << QJsonObject{{"deviceInfoLines", QJsonArray{"Name: a", "", "OS Version:  1234567"}}}
            << Command("deviceinfo") << QByteArray("Name: a\r\n\r\nOS Version:  1234567\r\n") << 0
            << "Device information read";
        // exitStatus only changes the exit code. The wipe is still done and logged.
        QTest::newRow("exitStatus after doing the command")
            << QJsonObject{{"exitStatus", 7}} << Command("wipe -f") << QByteArray() << 7
            << "File system wiped";
        QTest::newRow("faults for another command")
            << QJsonObject{{"command", "dir"}, {"rawStdout", "x"}, {"exitStatus", 9}}
            << Command("clearlog") << QByteArray() << 0 << "Event log cleared";
    }

    void outputFaults() {
        QFETCH(QJsonObject, faults);
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, output);
        QFETCH(int, exitCode);
        QFETCH(QString, event);
        m_folder->WriteFaults(QString(), faults);

        const Finished run = runTool(arguments);

        QCOMPARE(run.out, output);
        QCOMPARE(run.exitCode, exitCode);
        // Every event entry ends with two blanks followed by its text, so the check holds whatever
        // the stamp is.
        QVERIFY(m_folder->State()["eventLog"].toArray().last().toString().endsWith("  " + event));
    }

    void sizedOutputFaults_data() {
        QTest::addColumn<QJsonObject>("faults");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("keepsNormalOutput");
        QTest::newRow("garbageBytes")
            << QJsonObject{{"garbageBytes", 4096}} << "deviceinfo" << 4096 << false;
        QTest::newRow("oversizedOutputBytes")
            << QJsonObject{{"oversizedOutputBytes", 100000}} << "dir" << 100000 << true;
    }

    void sizedOutputFaults() {
        QFETCH(QJsonObject, faults);
        QFETCH(QString, command);
        QFETCH(int, size);
        QFETCH(bool, keepsNormalOutput);
        // Taken from a run without faults, to compare with the faulty run's output.
        const QByteArray normal = runTool(Command(command)).out;
        m_folder->WriteFaults(QString(), faults);

        const Finished run = runTool(Command(command));

        // garbageBytes replaces the output with 4096 bytes that contain NUL. oversizedOutputBytes
        // keeps the normal output and pads it, without NUL, to 100000 bytes.
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out.size(), size);
        QCOMPARE(run.out.startsWith(normal), keepsNormalOutput);
        QCOMPARE(run.out.contains('\0'), !keepsNormalOutput);
    }

    void saveFaults_data() {
        QTest::addColumn<QJsonObject>("faults");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("copies"); // name and size of each file written
        QTest::addColumn<QByteArray>("error");
        // The fragment row writes 3000 bytes and then fails. For the parts row, app_diary's 8192
        // bytes split as 3000 in app_diary.cod, 3000 in -1 and 2192 in -2. Sorted by name, '-'
        // comes before '.', which gives the listed order.
        QTest::newRow("fragment and failure")
            << QJsonObject{{"saveFragmentBytes", 3000}} << 1 << QStringList{"app_diary.cod 3000"}
            << QByteArray("Error: cannot write app_diary.cod: no space left on device\n");
        QTest::newRow("parts") << QJsonObject{{"savePartBytes", 3000}} << 0
                               << QStringList{"app_diary-1.cod 3000", "app_diary-2.cod 2192",
                                              "app_diary.cod 3000"}
                               << QByteArray();
        // With parts of 8192 bytes the whole module fits, so only one file is written.
        QTest::newRow("one part when it fits") << QJsonObject{{"savePartBytes", 8192}} << 0
                                               << QStringList{"app_diary.cod 8192"} << QByteArray();
        QTest::newRow("empty copy") << QJsonObject{{"saveEmpty", true}} << 0
                                    << QStringList{"app_diary.cod 0"} << QByteArray();
        // Text from the standardError fault goes to standard error as given, CR LF included.
        QTest::newRow("standardError before the command's own")
            << QJsonObject{{"standardError", "Warning: slow link\r\n"}} << 0
            << QStringList{"app_diary.cod 8192"} << QByteArray("Warning: slow link\r\n");
    }

    void saveFaults() {
        QFETCH(QJsonObject, faults);
        QFETCH(int, exitCode);
        QFETCH(QStringList, copies);
        QFETCH(QByteArray, error);
        m_folder->WriteState(SmallDevice());
        m_folder->WriteFaults(QString(), faults);

        const Finished run = runTool(Command("save app_diary"));

        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.err, error);
        QStringList written;
        for (const QFileInfo& file :
             QDir(m_folder->Path()).entryInfoList({"app_diary*"}, QDir::Files, QDir::Name))
            written << file.fileName() + ' ' + QString::number(file.size());
        QCOMPARE(written, copies);
    }

    void malformedModuleLineAddsOneBadLine() {
        const QList<QByteArray> normal = Lines(runTool(Command("dir")).out);
        m_folder->WriteFaults(QString(), {{"malformedModuleLine", true}});

        QList<QByteArray> faulty = Lines(runTool(Command("dir")).out);

        // The bad line has a size that is not a number. Once it is removed, the rest must equal
        // the normal listing, so the fault adds one line and changes nothing else.
        const auto bad = std::find_if(faulty.begin(), faulty.end(), [](const QByteArray& line) {
            return QRegularExpression("^BrokenModule +1\\.0\\.0 +12x4 $").match(line).hasMatch();
        });
        QVERIFY(bad != faulty.end());
        faulty.erase(bad);
        QCOMPARE(faulty, normal);
    }

    void crashFaultAbortsBeforeAnswering() {
        m_folder->WriteFaults(QString(), {{"crash", true}});
        const QByteArray before = m_folder->ReadFile(StateFile);

        const Finished run = runTool(Command("settime"));

        // A crash gives no output and leaves the state untouched, but the arguments were already
        // logged before the crash.
        QCOMPARE(run.exitStatus, QProcess::CrashExit);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(m_folder->ReadFile(StateFile), before);
        QCOMPARE(m_folder->Received(), QList<QStringList>{Command("settime")});
    }

    void hangFaultDelaysAnswer() {
        m_folder->WriteFaults(QString(), {{"hangSeconds", 1}});

        const std::unique_ptr<QProcess> process = StartTool(Command("deviceinfo"));

        QVERIFY(process->waitForStarted());
        // The tool has not finished after 200 ms under a one-second hang. It then ends normally
        // with the usual answer, so the hang only delays the run.
        QVERIFY(!process->waitForFinished(200));
        const Finished run = Wait(*process);
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(Lines(run.out)[3], QByteArray("OS Version:        4050112"));
    }
};

QTEST_GUILESS_MAIN(TestSimTool)
#include "tst_SimTool.moc"
