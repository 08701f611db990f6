// RunProcess's policy over a scripted child, without processes: when the question at a wait mark
// is asked, when the child is stopped and how long it is waited for, what is kept of what it
// writes. Then each real back end of the platform, once through the simulated tool.
#include "ScriptedChild.h"
#include "base/LocalText.h"
#include "process/EndNotifier.h"
#include "process/ProcessBackEnds.h"
#include "process/ProcessRun.h"
#include "support/SimWorkingFolder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <memory>
#include <optional>
#include <utility>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <cerrno>
#include <csignal>
#endif

using namespace std::chrono_literals;
using Ending = ProcessRun::Ending;

namespace {

// The scripted child ends at the event loop's next pass or never: the marks and the wait after a
// kill need be no longer than this.
constexpr auto ShortMark = 10ms;
constexpr auto ShortKilledChildWait = 20ms;
const QString CommandLine = QStringLiteral("tool -u \"two words\"");
const QString WorkingDirectory = QStringLiteral("/the tool's folder");

// A run's fields but its duration, which belongs to the clock.
struct RunFields {
    Ending ending = Ending::NotStarted;
    int exitCode = 0;
    QByteArray standardError;
    QString outputError;
    bool stillRunning = false;
    int systemErrorCode = 0;
    QString systemErrorText;

    bool operator==(const RunFields&) const = default;
};

RunFields FieldsOf(const ProcessRun& run) {
    return {run.ending,       run.exitCode,        run.standardError,  run.outputError,
            run.stillRunning, run.systemErrorCode, run.systemErrorText};
}

char* toString(const RunFields& fields) {
    static const QStringList endings{"Exited", "Crashed", "Stopped", "NotStarted"};
    const QByteArray& error = fields.standardError;
    const QString shownError = error.size() > 40 ? QString::number(error.size()) + " bytes"
                                                 : QString::fromLatin1(error.toPercentEncoding());
    const QString running = fields.stillRunning ? QStringLiteral(", still running") : QString();
    return QTest::toString(QStringLiteral("%1 %2, standard error %3, output error \"%4\"%5, "
                                          "system error %6 \"%7\"")
                               .arg(endings.value(int(fields.ending)))
                               .arg(fields.exitCode)
                               .arg(shownError, fields.outputError, running)
                               .arg(fields.systemErrorCode)
                               .arg(fields.systemErrorText));
}

RunFields Ended(Ending ending, int exitCode, const QByteArray& standardError = {},
                const QString& outputError = {}) {
    RunFields fields;
    fields.ending = ending;
    fields.exitCode = exitCode;
    fields.standardError = standardError;
    fields.outputError = outputError;
    return fields;
}

RunFields Stopped(const QByteArray& standardError = {}, bool stillRunning = false,
                  const QString& outputError = {}) {
    RunFields fields = Ended(Ending::Stopped, 0, standardError, outputError);
    fields.stillRunning = stillRunning;
    return fields;
}

RunFields NotStarted(int code, const QString& text) {
    RunFields fields;
    fields.systemErrorCode = code;
    fields.systemErrorText = text;
    return fields;
}

// An output device that takes `room` bytes and then fails as a full disk does; each write is
// recorded among the events.
class FillingDevice : public QIODevice {
public:
    FillingDevice(qsizetype room, QStringList& events) : m_room(room), m_events(events) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    QByteArray written;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        m_events << QStringLiteral("write %1").arg(size);
        const qint64 taken = m_room < 0 ? size : std::min<qint64>(m_room - written.size(), size);
        written.append(data, taken);
        if (taken < size)
            setErrorString(QStringLiteral("No space left on device"));
        return taken;
    }

private:
    qsizetype m_room;
    QStringList& m_events;
};

// What the question at each mark does, in order; past the list it says Yes. The child may end
// while the question is open, or after it has said No, before the next mark.
enum class AtMark { No, Yes, EndThenYes, NoThenEnd };
constexpr ScriptedEnd EndWhileAsked{Ending::Exited, 4};
constexpr ScriptedEnd EndAfterNo{Ending::Exited, 5};

struct PolicyCase {
    // The question (none: the request has none, so the child is stopped at the first mark) and
    // the output device's room (none: the output has nowhere to go; -1: no end to it).
    explicit PolicyCase(ChildScript script = {},
                        std::optional<std::chrono::milliseconds> limit = ShortMark,
                        std::optional<QList<AtMark>> atMarks = QList<AtMark>{},
                        std::optional<qsizetype> room = -1)
        : child(std::move(script)), waitLimit(limit), question(std::move(atMarks)),
          deviceRoom(room) {}

    ChildScript child;
    std::optional<std::chrono::milliseconds> waitLimit;
    std::optional<QList<AtMark>> question;
    std::optional<qsizetype> deviceRoom;
};

struct PolicyOutcome {
    explicit PolicyOutcome(RunFields fields = {}, QStringList happened = {},
                           QByteArray written = {})
        : run(std::move(fields)), events(std::move(happened)), output(std::move(written)) {}

    RunFields run;
    // "start", "asked", "told of the end" (by the question's notifier), "kill" and "write N".
    QStringList events;
    QByteArray output;
};

} // namespace

Q_DECLARE_METATYPE(PolicyCase)
Q_DECLARE_METATYPE(PolicyOutcome)
Q_DECLARE_METATYPE(RunFields)

class TestProcessPolicy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void policy_data();
    void policy();
    void realChildren_data();
    void realChildren();
    void realChildrenStartInTheFolderWithEachWordsBytes_data();
    void realChildrenStartInTheFolderWithEachWordsBytes();
};

void TestProcessPolicy::policy_data() {
    QTest::addColumn<PolicyCase>("given");
    QTest::addColumn<PolicyOutcome>("expected");
    const QList<AtMark> yes{AtMark::Yes};
    const auto exits = [] { return ChildScript().Ends(Ending::Exited, 0); };

    QTest::newRow("exits by itself")
        << PolicyCase(exits().Writes({"one\r\n", "two"}).WritesError({"warn\n"}))
        << PolicyOutcome(Ended(Ending::Exited, 0, "warn\n"), {"start", "write 5", "write 3"},
                         "one\r\ntwo");
    QTest::newRow("exits with a failure status")
        << PolicyCase(ChildScript().Ends(Ending::Exited, 3))
        << PolicyOutcome(Ended(Ending::Exited, 3), {"start"});
    QTest::newRow("crashes") << PolicyCase(
                                    ChildScript().WritesError({"fault"}).Ends(Ending::Crashed, 11))
                             << PolicyOutcome(Ended(Ending::Crashed, 11, "fault"), {"start"});
    QTest::newRow("cannot start")
        << PolicyCase(exits().FailsToStart(2, "No such file or directory").Writes({"never"}))
        << PolicyOutcome(NotStarted(2, "No such file or directory"), {"start"});
    QTest::newRow("no mark without a limit") << PolicyCase(exits(), std::nullopt, yes)
                                             << PolicyOutcome(Ended(Ending::Exited, 0), {"start"});
    QTest::newRow("ends as the first mark comes")
        << PolicyCase(exits(), 0ms, yes) << PolicyOutcome(Ended(Ending::Exited, 0), {"start"});

    QTest::newRow("stopped at the first mark without a question")
        << PolicyCase(ChildScript().WritesError({"warn\n"}), ShortMark, std::nullopt)
        << PolicyOutcome(Stopped("warn\n"), {"start", "kill"});
    QTest::newRow("stopped when the question says yes")
        << PolicyCase(ChildScript().WritesError({"warn\n"}), ShortMark, yes)
        << PolicyOutcome(Stopped("warn\n"), {"start", "asked", "kill"});
    QTest::newRow("asked again at each mark")
        << PolicyCase(ChildScript(), ShortMark, QList{AtMark::No, AtMark::No, AtMark::Yes})
        << PolicyOutcome(Stopped(), {"start", "asked", "asked", "asked", "kill"});
    QTest::newRow("a kill the system never carries out")
        << PolicyCase(ChildScript().OutlivesKill(), ShortMark, yes)
        << PolicyOutcome(Stopped({}, /*stillRunning=*/true), {"start", "asked", "kill"});

    QTest::newRow("ends while the question is open")
        << PolicyCase(ChildScript(), ShortMark, QList{AtMark::EndThenYes})
        << PolicyOutcome(Ended(Ending::Exited, EndWhileAsked.exitCode),
                         {"start", "asked", "told of the end"});
    QTest::newRow("ends after a no, as the next mark comes")
        << PolicyCase(ChildScript(), 0ms, QList{AtMark::NoThenEnd})
        << PolicyOutcome(Ended(Ending::Exited, EndAfterNo.exitCode), {"start", "asked"});

    const QByteArray first(40000, 'a');
    QTest::newRow("keeps the first 64 KB of standard error")
        << PolicyCase(exits().WritesError({first, QByteArray(30000, 'b'), "tail"}))
        << PolicyOutcome(
               Ended(Ending::Exited, 0, first + QByteArray(StandardErrorKept - first.size(), 'b')),
               {"start"});
    // A write cut short is finished; only when the rest fails too is the output given up, and
    // the child, which would go on writing into nothing, is stopped at once: long before the
    // mark, whose question would show among the events. What it writes after is dropped.
    const QString noSpace = QStringLiteral("No space left on device");
    const ChildScript writesOn = ChildScript().Writes({"abc", "def", "ghi"});
    QTest::newRow("a failed write stops the child at once")
        << PolicyCase(writesOn, ShortMark, QList<AtMark>{}, 4)
        << PolicyOutcome(Stopped({}, false, noSpace),
                         {"start", "write 3", "write 3", "write 2", "kill"}, "abcd");
    QTest::newRow("a failed write, and a kill the system never carries out")
        << PolicyCase(ChildScript(writesOn).OutlivesKill(), ShortMark, QList<AtMark>{}, 4)
        << PolicyOutcome(Stopped({}, /*stillRunning=*/true, noSpace),
                         {"start", "write 3", "write 3", "write 2", "kill"}, "abcd");
    QTest::newRow("output with nowhere to go")
        << PolicyCase(exits().Writes({"one"}), ShortMark, QList<AtMark>{}, std::nullopt)
        << PolicyOutcome(Ended(Ending::Exited, 0), {"start"});
}

void TestProcessPolicy::policy() {
    QFETCH(PolicyCase, given);
    QFETCH(PolicyOutcome, expected);
    ChildRecord record;
    ScriptedChild* child = nullptr;
    const ProcessRunSetup setup{[&] {
                                    auto made =
                                        std::make_unique<ScriptedChild>(given.child, record);
                                    child = made.get();
                                    return made;
                                },
                                ShortKilledChildWait, std::nullopt};
    ProcessRequest request{CommandLine, given.waitLimit, nullptr, WorkingDirectory};
    qsizetype asked = 0;
    if (given.question) {
        request.stopAtMark = [&](const EndNotifier& tool) {
            record.events << QStringLiteral("asked");
            const QMetaObject::Connection told = QObject::connect(&tool, &EndNotifier::Ended, [&] {
                record.events << QStringLiteral("told of the end");
            });
            const AtMark atMark = given.question->value(asked++, AtMark::Yes);
            if (atMark == AtMark::EndThenYes)
                child->End(EndWhileAsked);
            if (atMark == AtMark::NoThenEnd)
                child->EndSoon(EndAfterNo);
            QObject::disconnect(told);
            return atMark == AtMark::Yes || atMark == AtMark::EndThenYes;
        };
    }
    std::optional<FillingDevice> device;
    if (given.deviceRoom)
        device.emplace(*given.deviceRoom, record.events);

    const ProcessRun run = RunProcess(request, device ? &*device : nullptr, setup);
    QCOMPARE(FieldsOf(run), expected.run);
    QCOMPARE(record.events, expected.events);
    QCOMPARE(device ? device->written : QByteArray(), expected.output);
    QCOMPARE(record.commandLine, CommandLine);
    QCOMPARE(record.workingDirectory, WorkingDirectory);
}

namespace {

struct RealBackEnd {
    QString name;
    std::unique_ptr<ProcessBackEnd> (*make)();
};

const QList<RealBackEnd> RealBackEnds{
    {QStringLiteral("QProcess"), MakeQProcessChild},
#ifdef Q_OS_WIN
    {QStringLiteral("Win32"), MakeWin32Child},
#endif
};

// The system's number and text for each start failure, as the system where the suites run words
// them: the Windows suites run under Wine, whose texts are its own.
#ifdef Q_OS_WIN
constexpr int NotFound = ERROR_FILE_NOT_FOUND;
constexpr int NotAProgram = ERROR_BAD_EXE_FORMAT;
const QString NotFoundText = QStringLiteral("File not found.");
const QString NotAProgramText = QStringLiteral("Bad EXE format for JavaLoader.");
// The simulated tool's crash, as a fault ends a program there.
constexpr int CrashStatus = int(0xC0000005u);
#else
constexpr int NotFound = ENOENT;
constexpr int NotAProgram = ENOEXEC;
const QString NotFoundText = QStringLiteral("No such file or directory");
const QString NotAProgramText = QStringLiteral("Exec format error");
constexpr int CrashStatus = SIGABRT;
#endif

RunFields NotStartedBy(int code) {
    return NotStarted(code, code == NotFound ? NotFoundText : NotAProgramText);
}

const QString ToolCommandLine = QStringLiteral("JavaLoader -u -w settime");
const QStringList ToolReceived{"-u", "-w", "settime"};

} // namespace

void TestProcessPolicy::realChildren_data() {
    QTest::addColumn<int>("backEnd");
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<bool>("notAProgram");
    QTest::addColumn<QJsonObject>("faults");
    QTest::addColumn<bool>("askedAtMark");
    QTest::addColumn<RunFields>("expected");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<bool>("received");
    const QJsonObject exits{
        {"exitStatus", 3}, {"rawStdout", "partial\r\n"}, {"standardError", "warning\n"}};
    for (qsizetype backEnd = 0; backEnd < RealBackEnds.size(); ++backEnd) {
        const auto row = [&](const char* what) -> QTestData& {
            return QTest::newRow(qPrintable(RealBackEnds[backEnd].name + ": " + what))
                   << int(backEnd);
        };
        row("exits with its status")
            << ToolCommandLine << false << exits << false << Ended(Ending::Exited, 3, "warning\n")
            << QByteArray("partial\r\n") << true;
        row("crashes") << ToolCommandLine << false << QJsonObject{{"crash", true}} << false
                       << Ended(Ending::Crashed, CrashStatus) << QByteArray() << true;
        row("stopped at the mark") << ToolCommandLine << false << QJsonObject{{"hangSeconds", 30}}
                                   << true << Stopped() << QByteArray() << true;
        row("not found") << QStringLiteral("NoSuchProgramAnywhere -u") << false << QJsonObject()
                         << false << NotStartedBy(NotFound) << QByteArray() << false;
        row("not a program") << ToolCommandLine << true << QJsonObject() << false
                             << NotStartedBy(NotAProgram) << QByteArray() << false;
    }
}

// Each back end hands the child the command line, reads what it writes to the end, tells how it
// ended, kills it, and says why it could not start, in the system's own words.
void TestProcessPolicy::realChildren() {
    QFETCH(int, backEnd);
    QFETCH(QString, commandLine);
    QFETCH(bool, notAProgram);
    QFETCH(QJsonObject, faults);
    QFETCH(bool, askedAtMark);
    QFETCH(RunFields, expected);
    QFETCH(QByteArray, output);
    QFETCH(bool, received);
    const SimWorkingFolder folder;
    if (notAProgram) {
        folder.WriteFile(QStringLiteral("JavaLoader.exe"), QByteArray(64, '\x01'));
        QVERIFY(QFile::setPermissions(QStringLiteral("JavaLoader.exe"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    } else {
        folder.InstallTool();
        folder.WriteFaults(QString(), faults);
    }

    ProcessRequest request;
    request.commandLine = commandLine;
    if (askedAtMark) {
        request.waitLimit = ShortMark;
        // Stopped once it has said what it received: a slow start must not come after the stop.
        request.stopAtMark = [&](const EndNotifier&) {
            return QTest::qWaitFor([&] { return !folder.Received().isEmpty(); });
        };
    }
    QBuffer capture;
    QVERIFY(capture.open(QIODevice::WriteOnly));
    const ProcessRun run = RunProcess(
        request, &capture, {RealBackEnds[backEnd].make, KilledChildWaitLimit, std::nullopt});

    RunFields fields = FieldsOf(run);
    // The Win32 back end keeps the line break that ends the system's text.
    fields.systemErrorText = fields.systemErrorText.trimmed();
    QCOMPARE(fields, expected);
    QCOMPARE(capture.data(), output);
    QCOMPARE(folder.Received(), received ? QList<QStringList>{ToolReceived} : QList<QStringList>());
#ifdef Q_OS_WIN
    QCOMPARE(folder.ReceivedCommandLines(),
             received ? QStringList(ToolCommandLine) : QStringList());
#endif
}

void TestProcessPolicy::realChildrenStartInTheFolderWithEachWordsBytes_data() {
    QTest::addColumn<int>("backEnd");
    for (qsizetype backEnd = 0; backEnd < RealBackEnds.size(); ++backEnd)
        QTest::newRow(qPrintable(RealBackEnds[backEnd].name)) << int(backEnd);
}

// The child starts in the folder asked for, not in this program's current directory, and each
// word reaches it as the bytes its text holds: a name the tool listed in bytes that are no UTF-8
// goes back as those bytes. The tool lies in both folders: the QProcess back end on Linux looks
// for it in the folder asked for, Windows in this program's current directory.
void TestProcessPolicy::realChildrenStartInTheFolderWithEachWordsBytes() {
    QFETCH(int, backEnd);
    const SimWorkingFolder folder;
    const QString device = folder.FilePath(QStringLiteral("device"));
    QVERIFY(QDir().mkdir(device));
    folder.InstallTool();
    folder.InstallTool(QStringLiteral("device/JavaLoader.exe"));
    const QByteArray name("caf\xe9");

    ProcessRequest request;
    request.commandLine = QStringLiteral("JavaLoader -u -w save ") + FromLocal8BitExact(name);
    request.workingDirectory = device;
    const ProcessRun run = RunProcess(
        request, nullptr, {RealBackEnds[backEnd].make, KilledChildWaitLimit, std::nullopt});

    QCOMPARE(FieldsOf(run), Ended(Ending::Exited, 1, "Error: no module named " + name + '\n'));
    QVERIFY(!QFile::exists(folder.FilePath(WorkingFolder::ReceivedLogName)));
    QFile log(device + u'/' + WorkingFolder::ReceivedLogName);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QList<QByteArray> received;
    for (const QJsonValue& argument : QJsonDocument::fromJson(log.readAll()).array())
        received << ToLocal8BitExact(argument.toString());
    QCOMPARE(received, (QList<QByteArray>{"-u", "-w", "save", name}));
}

QTEST_GUILESS_MAIN(TestProcessPolicy)
#include "tst_ProcessPolicy.moc"
