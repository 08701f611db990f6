// A removal's copy decision as a property: from fixed seeds, random folder contents, listed
// modules and save outcomes, and one invariant over the whole folder after each removal. Run on
// the local disk and on an exFAT image, whose names ignore case as Windows's do.
#include "base/AppError.h"
#include "base/GridRows.h"
#include "operations/ModuleTransfer.h"
#include "sim/PseudoRandom.h"
#include "sim/WorkingFolder.h"
#include "support/MountedFolder.h"
#include "support/WindowlessProgram.h"
#include "workfolder/FolderGate.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace std::chrono_literals;

namespace {

constexpr quint32 FirstSeed = 20261217;
constexpr int CasesPerFolder = 40;
// A stopped save is asked about soon; any other run that takes this long is let go on.
constexpr std::chrono::milliseconds ToolWaitLimit = 250ms;
constexpr std::chrono::seconds ToolStartLimit = 30s;
constexpr qint64 ExfatImageBytes = qint64{64} * 1024 * 1024;
// Set to a seed that a failure printed, the suite runs that case alone.
constexpr char ReplaySeedVariable[] = "BLUMDRIFT_COPY_SEED";

const QStringList PartSizes{"1000", "1500", "2048", "3000"};

// Where the cases run: the folder their working folders are made in, its rule for names, and
// whether it can hold symbolic and hard links and FIFOs.
struct FolderKind {
    QString description;
    QString parent;
    Qt::CaseSensitivity nameCase;
    bool links;
};

enum class Made { PlainFile, Folder, LinkOutside, DanglingLink, LinkInside, HardLinkOutside, Fifo };

// One name in the working folder before the removal.
struct Entry {
    QString name;
    Made made = Made::PlainFile;
    // A plain file's bytes, or those of the file outside that a link names.
    QByteArray bytes;
    // How the bytes were chosen, for the failure message.
    QString bytesAre;
    // The plain file in the folder that a link inside points to.
    QString target;
};

enum class Save { Whole, Parts, Fragment, Empty, FailingStatus, NotOnDevice, Crash, Stopped };

struct Case {
    quint32 seed = 0;
    QString module;
    QStringList listed;
    QList<Entry> entries;
    Save save = Save::Whole;
    // The part size for a save in parts (also with a failing status), the fragment's size.
    qint64 saveBytes = 0;
};

// The module's bytes as the simulated device holds them (ModulesState's 4 KB).
QByteArray ModuleBytes(const QString& module) {
    return PseudoRandomBytes(4096, SeedFor(module));
}

QString PartName(const QString& module, qint64 part) {
    return part == 0 ? module + QStringLiteral(".cod")
                     : QStringLiteral("%1-%2.cod").arg(module).arg(part);
}

// The files a save of the module writes, with their bytes, as the tool splits them.
QList<std::pair<QString, QByteArray>> SavedFiles(const QString& module, qint64 partSize) {
    const QByteArray bytes = ModuleBytes(module);
    if (partSize <= 0)
        partSize = bytes.size();
    QList<std::pair<QString, QByteArray>> files;
    for (qint64 part = 0; part * partSize < bytes.size(); ++part)
        files.append({PartName(module, part), bytes.mid(part * partSize, partSize)});
    return files;
}

class CaseMaker {
public:
    CaseMaker(quint32 seed, const FolderKind& folder)
        : m_random(seed), m_folder(folder), m_names(QDir::tempPath(), folder.nameCase) {
        m_case.seed = seed;
    }

    Case Make() {
        PickModules();
        const QList<QStringList> names = CandidateNames();
        QSet<QString> taken;
        for (int count = 3 + Below(10); count > 0; --count) {
            const QString name = Pick(Pick(names));
            if (taken.contains(m_names.NameKey(name)))
                continue;
            taken.insert(m_names.NameKey(name));
            m_case.entries.append(MakeEntry(name));
        }
        PickSave();
        return m_case;
    }

private:
    int Below(int bound) { return m_random.bounded(bound); }
    bool Chance(int percent) { return Below(100) < percent; }
    template <typename T> T Pick(const QList<T>& from) { return from.at(Below(int(from.size()))); }

    static QString OtherCase(const QString& name) {
        QString other = name;
        other[0] = name[0].isUpper() ? name[0].toLower() : name[0].toUpper();
        return other;
    }

    // A family of modules whose copies' names run into each other: game's parts are named like
    // game-1's copy, game.core's copy like a copy of game, Game's like game's where names ignore
    // case.
    void PickModules() {
        const QString family = Pick(QStringList{"alpha", "game"});
        m_case.listed = {family};
        for (const QString& relative :
             {family + "-1", family + "-2", family + "-lite", family + ".core", OtherCase(family),
              QStringLiteral("zeta")})
            if (Chance(50))
                m_case.listed << relative;
        m_case.module = Chance(60) ? family : Pick(m_case.listed);
    }

    // The names an entry may take, in groups picked alike: the module's copies (the tool's part
    // names among them), its earlier-copy files and what an interrupted removal set aside, other
    // listed modules' copies, names differing from a copy's only in case, and unrelated names.
    QList<QStringList> CandidateNames() const {
        const QString& module = m_case.module;
        QStringList others;
        for (const QString& listed : m_case.listed) {
            if (listed != module)
                others << listed + ".cod" << listed + "-1.cod" << OtherCase(listed) + ".cod";
        }
        return {
            {module + ".cod", module + "-1.cod", module + "-2.cod", module + "-3.cod",
             module + ".cod.bak"},
            {"Earlier copy 1 of " + module + ".cod", "Earlier copy 2 of " + module + ".cod",
             "Earlier copy 1 of " + module + "-1.cod", "Blumdrift set aside 1 " + module + ".cod"},
            others.isEmpty() ? QStringList{"zeta.cod"} : others,
            {OtherCase(module) + ".cod", OtherCase(module) + "-1.cod", module.toUpper() + "-2.cod"},
            {module + "s.cod", "notes.txt", "zeta.cod"}};
    }

    Made PickMade() {
        const int roll = Below(100);
        if (roll < 5)
            return Made::Folder;
        if (!m_folder.links || roll < 70)
            return Made::PlainFile;
        return Pick(QList<Made>{Made::LinkOutside, Made::DanglingLink, Made::LinkInside,
                                Made::HardLinkOutside, Made::Fifo});
    }

    Entry MakeEntry(const QString& name) {
        Entry entry;
        entry.name = name;
        entry.made = PickMade();
        if (entry.made == Made::LinkInside) {
            if (m_plainFiles.isEmpty())
                entry.made = Made::PlainFile;
            else
                entry.target = Pick(m_plainFiles);
        }
        if (entry.made == Made::PlainFile || entry.made == Made::LinkOutside ||
            entry.made == Made::HardLinkOutside) {
            PickBytes(entry);
            m_bytesSoFar << entry.bytes;
        }
        if (entry.made == Made::PlainFile)
            m_plainFiles << name;
        return entry;
    }

    // Random bytes, none, the module's own (as an earlier save left them), one of the parts a
    // save in parts writes, or another file's.
    void PickBytes(Entry& entry) {
        const int roll = Below(100);
        const QByteArray module = ModuleBytes(m_case.module);
        if (roll < 10) {
            entry.bytesAre = QStringLiteral("empty");
        } else if (roll < 25) {
            entry.bytes = module;
            entry.bytesAre = QStringLiteral("the module's 4096 bytes");
        } else if (roll < 35) {
            const QList<std::pair<QString, QByteArray>> parts =
                SavedFiles(m_case.module, Pick(PartSizes).toLongLong());
            const qsizetype part = Below(int(parts.size()));
            entry.bytes = parts[part].second;
            entry.bytesAre = QStringLiteral("the bytes of the part %1 of %2 parts")
                                 .arg(parts[part].first)
                                 .arg(parts.size());
        } else if (roll < 50 && !m_bytesSoFar.isEmpty()) {
            entry.bytes = Pick(m_bytesSoFar);
            entry.bytesAre = QStringLiteral("a duplicate of an earlier entry's %1 bytes")
                                 .arg(entry.bytes.size());
        } else {
            entry.bytes.resize(1 + Below(5000));
            for (char& byte : entry.bytes)
                byte = char(Below(256));
            entry.bytesAre = QStringLiteral("%1 random bytes").arg(entry.bytes.size());
        }
    }

    // Saves that go well a little under half the time, most of them in parts.
    void PickSave() {
        m_case.save = Pick(QList<Save>{
            Save::Whole, Save::Whole, Save::Parts, Save::Parts, Save::Parts, Save::Fragment,
            Save::Empty, Save::FailingStatus, Save::NotOnDevice, Save::Crash, Save::Stopped});
        if (m_case.save == Save::Parts || (m_case.save == Save::FailingStatus && Chance(50)))
            m_case.saveBytes = Pick(PartSizes).toLongLong();
        else if (m_case.save == Save::Fragment)
            m_case.saveBytes = Below(4096);
    }

    QRandomGenerator m_random;
    const FolderKind& m_folder;
    FolderGate m_names;
    Case m_case;
    QStringList m_plainFiles;
    QList<QByteArray> m_bytesSoFar;
};

QJsonObject SaveFaults(const Case& c) {
    QJsonObject knobs;
    switch (c.save) {
    case Save::Whole:
    case Save::NotOnDevice:
        break;
    case Save::Parts:
        knobs.insert(QStringLiteral("savePartBytes"), c.saveBytes);
        break;
    case Save::Fragment:
        knobs.insert(QStringLiteral("saveFragmentBytes"), c.saveBytes);
        break;
    case Save::Empty:
        knobs.insert(QStringLiteral("saveEmpty"), true);
        break;
    case Save::FailingStatus:
        knobs.insert(QStringLiteral("exitStatus"), 1);
        if (c.saveBytes > 0)
            knobs.insert(QStringLiteral("savePartBytes"), c.saveBytes);
        break;
    case Save::Crash:
        knobs.insert(QStringLiteral("crash"), true);
        break;
    case Save::Stopped:
        knobs.insert(QStringLiteral("hangSeconds"), 30);
        break;
    }
    return knobs;
}

QString SaveText(const Case& c) {
    switch (c.save) {
    case Save::Whole:
        return QStringLiteral("a whole save");
    case Save::Parts:
        return QStringLiteral("a save in parts of %1 bytes").arg(c.saveBytes);
    case Save::Fragment:
        return QStringLiteral("a save that writes %1 bytes and fails").arg(c.saveBytes);
    case Save::Empty:
        return QStringLiteral("a save that writes an empty copy");
    case Save::FailingStatus:
        return QStringLiteral("a save that writes a whole copy%1 and ends with status 1")
            .arg(c.saveBytes > 0 ? QStringLiteral(" in parts of %1 bytes").arg(c.saveBytes)
                                 : QString());
    case Save::NotOnDevice:
        return QStringLiteral("a save of a module no longer on the device, which writes nothing");
    case Save::Crash:
        return QStringLiteral("a save that crashes");
    case Save::Stopped:
        return QStringLiteral("a save stopped at the wait mark");
    }
    return {};
}

QString EntryText(const Entry& entry) {
    switch (entry.made) {
    case Made::PlainFile:
        return QStringLiteral("%1: %2").arg(entry.name, entry.bytesAre);
    case Made::Folder:
        return QStringLiteral("%1: a folder").arg(entry.name);
    case Made::LinkOutside:
        return QStringLiteral("%1: a symbolic link to a file outside (%2)")
            .arg(entry.name, entry.bytesAre);
    case Made::DanglingLink:
        return QStringLiteral("%1: a dangling symbolic link").arg(entry.name);
    case Made::LinkInside:
        return QStringLiteral("%1: a symbolic link to %2").arg(entry.name, entry.target);
    case Made::HardLinkOutside:
        return QStringLiteral("%1: a hard link to a file outside (%2)")
            .arg(entry.name, entry.bytesAre);
    case Made::Fifo:
        return QStringLiteral("%1: a FIFO").arg(entry.name);
    }
    return {};
}

QString CaseText(const Case& c, const FolderKind& folder) {
    QStringList lines{QStringLiteral("Seed %1 on %2 (%3=%1 replays it alone): removing %4, listed "
                                     "%5, %6. Before the removal:")
                          .arg(c.seed)
                          .arg(folder.description, QLatin1String(ReplaySeedVariable), c.module,
                               c.listed.join(QStringLiteral(", ")), SaveText(c))};
    for (const Entry& entry : c.entries)
        lines << QStringLiteral("  ") + EntryText(entry);
    return lines.join(u'\n');
}

// The links, hard links and FIFOs, which only a POSIX file system holds.
bool MakeSpecialEntry(const Entry& entry, const QString& outsideFile) {
#ifdef Q_OS_WIN
    Q_UNUSED(entry);
    Q_UNUSED(outsideFile);
    return false;
#else
    const QByteArray name = QFile::encodeName(entry.name);
    switch (entry.made) {
    case Made::LinkOutside:
    case Made::HardLinkOutside: {
        QFile outside(outsideFile);
        if (!outside.open(QIODevice::WriteOnly) || outside.write(entry.bytes) != entry.bytes.size())
            return false;
        outside.close();
        return entry.made == Made::LinkOutside
                   ? QFile::link(outsideFile, entry.name)
                   : link(QFile::encodeName(outsideFile).constData(), name.constData()) == 0;
    }
    case Made::DanglingLink:
        return QFile::link(outsideFile, entry.name);
    case Made::LinkInside:
        return QFile::link(entry.target, entry.name);
    case Made::Fifo:
        return mkfifo(name.constData(), 0600) == 0;
    case Made::PlainFile:
    case Made::Folder:
        break;
    }
    return false;
#endif
}

// Lays the entries out in the working folder (the current directory), the files that links name
// in `outside`.
bool MakeEntries(const Case& c, const SimWorkingFolder& folder, const QTemporaryDir& outside) {
    for (qsizetype index = 0; index < c.entries.size(); ++index) {
        const Entry& entry = c.entries[index];
        const QString outsideFile = outside.filePath(QStringLiteral("outside %1").arg(index));
        if (entry.made == Made::PlainFile)
            folder.WriteFile(entry.name, entry.bytes);
        else if (entry.made == Made::Folder ? !QDir().mkdir(entry.name)
                                            : !MakeSpecialEntry(entry, outsideFile))
            return false;
    }
    return true;
}

// FUSE keeps what it last learnt of each name's file for a second: a file that the tool wrote
// under a name differing in case still shows its old size under its own name, and reads stop
// there, until the size is asked of the file system again.
QByteArray FreshBytes(const QString& path) {
#ifdef Q_OS_LINUX
    struct statx status {};
    statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC,
          STATX_SIZE, &status);
#endif
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// The plain files in a folder, hard-linked ones included, with their bytes; never through a link
// and never a FIFO.
QMap<QString, QByteArray> PlainFiles(const QDir& dir, const QStringList& leftOut = {}) {
    QMap<QString, QByteArray> files;
    for (const QFileInfo& info :
         dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot)) {
        if (!info.isFile() || info.isSymLink() || leftOut.contains(info.fileName()))
            continue;
        files.insert(info.fileName(), FreshBytes(info.filePath()));
    }
    return files;
}

// The working folder's plain files but the simulator's state and logs, which each run rewrites.
QMap<QString, QByteArray> WorkingFolderFiles() {
    return PlainFiles(QDir::current(),
                      {WorkingFolder::StateFileName, WorkingFolder::ReceivedLogName,
                       WorkingFolder::CommandLineLogName});
}

// Each file from before that is not there afterwards, byte for byte, under its own name or, where
// earlier-copy names are allowed, under "Earlier copy N of" its name; no file afterwards stands
// for two from before.
QStringList LostFiles(const QMap<QString, QByteArray>& before,
                      const QMap<QString, QByteArray>& after, const FolderGate& names,
                      bool earlierCopiesAllowed) {
    static const QRegularExpression earlierCopy(
        QRegularExpression::anchoredPattern(QStringLiteral("Earlier copy [1-9][0-9]* of (.+)")));
    QHash<QString, QString> afterByKey;
    for (auto file = after.begin(); file != after.end(); ++file)
        afterByKey.insert(names.NameKey(file.key()), file.key());
    QSet<QString> used;
    QStringList missing;
    for (auto file = before.begin(); file != before.end(); ++file) {
        const QString own = afterByKey.value(names.NameKey(file.key()));
        if (!own.isEmpty() && after.value(own) == file.value())
            used.insert(own);
        else
            missing << file.key();
    }
    QStringList lost;
    for (const QString& name : std::as_const(missing)) {
        const QByteArray bytes = before.value(name);
        bool kept = false;
        for (auto file = after.begin(); earlierCopiesAllowed && !kept && file != after.end();
             ++file) {
            const QRegularExpressionMatch match = earlierCopy.match(file.key());
            kept = !used.contains(file.key()) && match.hasMatch() &&
                   names.SameName(match.captured(1), name) && file.value() == bytes;
            if (kept)
                used.insert(file.key());
        }
        if (!kept)
            lost << QStringLiteral("%1 (%2 bytes) is lost: not under its own name%3 with its "
                                   "bytes")
                        .arg(name)
                        .arg(bytes.size())
                        .arg(earlierCopiesAllowed ? QStringLiteral(" nor an earlier-copy name")
                                                  : QString());
    }
    return lost;
}

// Whether the tool writes the whole copy and ends with status 0: a whole save or one in parts,
// with no folder standing at a name it writes.
bool SaveGoesWell(const Case& c, const FolderGate& names) {
    if (c.save != Save::Whole && c.save != Save::Parts)
        return false;
    for (const auto& [name, bytes] : SavedFiles(c.module, c.saveBytes)) {
        for (const Entry& entry : c.entries) {
            if (entry.made == Made::Folder && names.SameName(entry.name, name))
                return false;
        }
    }
    return true;
}

// Whether every file the save writes held those very bytes before: written into another listed
// module's copy left in place, such a save cannot be told from one that wrote nothing, and the
// module may stay.
bool SaveMayLookEmpty(const Case& c, const FolderGate& names) {
    for (const auto& [name, bytes] : SavedFiles(c.module, c.saveBytes)) {
        const bool same = std::any_of(c.entries.begin(), c.entries.end(), [&](const Entry& entry) {
            return entry.made == Made::PlainFile && names.SameName(entry.name, name) &&
                   entry.bytes == bytes;
        });
        if (!same)
            return false;
    }
    return true;
}

// What one removal came to, for the suite to see that the cases reach every way out.
struct Tally {
    int erased = 0;
    int kept = 0;
    int earlierCopiesMade = 0;
};

} // namespace

class TestCopyDecision : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keepsEveryFileOnTheLocalDisk();
    void keepsEveryFileOnAnExfatImage();
    void keepsAnEarlierCopyNamedInAnotherCase();

private:
    void RunCases(const FolderKind& folder);
    // Problems found after removing the case's module; none when the invariant holds.
    QStringList RemoveAndCheck(const Case& c, const FolderKind& folder, Tally& tally);
};

void TestCopyDecision::RunCases(const FolderKind& folder) {
    bool replay = false;
    const quint32 replaySeed = qEnvironmentVariable(ReplaySeedVariable).toUInt(&replay);
    Tally tally;
    for (int index = 0; index < (replay ? 1 : CasesPerFolder); ++index) {
        const Case c = CaseMaker(replay ? replaySeed : FirstSeed + quint32(index), folder).Make();
        const QStringList problems = RemoveAndCheck(c, folder, tally);
        QVERIFY2(problems.isEmpty(),
                 qPrintable(CaseText(c, folder) + QStringLiteral("\nAfterwards:\n  ") +
                            problems.join(QStringLiteral("\n  "))));
    }
    if (replay)
        return;
    QVERIFY2(tally.erased > 0 && tally.kept > 0 && tally.earlierCopiesMade > 0,
             qPrintable(QStringLiteral("the cases reach too few outcomes: %1 erased, %2 kept, "
                                       "%3 earlier copies made")
                            .arg(tally.erased)
                            .arg(tally.kept)
                            .arg(tally.earlierCopiesMade)));
}

QStringList TestCopyDecision::RemoveAndCheck(const Case& c, const FolderKind& folder,
                                             Tally& tally) {
    const FolderGate names(QDir::tempPath(), folder.nameCase);
    QTemporaryDir outside;
    WindowlessProgram program(ToolWaitLimit, folder.parent);
    if (program.gate.NameCase() != folder.nameCase)
        return {QStringLiteral("the working folder's names do not follow the rule expected")};
    // The listing that follows a removal decides nothing about the copies.
    program.window.retrieveFiles = [] {};
    QStringList onDevice = c.listed;
    if (c.save == Save::NotOnDevice)
        onDevice.removeAll(c.module);
    program.folder.WriteState(ModulesState(onDevice));
    program.folder.WriteFaults(QStringLiteral("save"), SaveFaults(c));
    if (!outside.isValid() || !MakeEntries(c, program.folder, outside))
        return {QStringLiteral("the folder could not be laid out")};
    QList<GridRow> rows;
    for (const QString& name : c.listed)
        rows << GridRow::FromFields(name, u"1.0", u"4  KB");
    program.window.FillGrid({"Name", "Version", "Size"}, rows);
    program.window.SetGridCurrentRow(int(c.listed.indexOf(c.module)) + 1);
    if (c.save == Save::Stopped) {
        program.dialogs.QueueStopAnswer(true);
        // Stopped only once it has begun the save: a loaded machine may not have started it yet.
        program.dialogs.whileShown = [&program] {
            const QDeadlineTimer deadline(ToolStartLimit);
            while (program.folder.Received().isEmpty() && !deadline.hasExpired())
                QThread::msleep(10);
        };
    }
    const QMap<QString, QByteArray> before = WorkingFolderFiles();
    const QMap<QString, QByteArray> outsideBefore = PlainFiles(QDir(outside.path()));

    QStringList problems;
    try {
        RemoveSelectedModule(program.Context());
    } catch (const AppError& error) {
        problems << QStringLiteral("the removal raised: ") + error.message();
    }

    const QList<QStringList> received = program.folder.Received();
    const QStringList save{"-u", "-w", "save", c.module};
    const QStringList erase{"-u", "-w", "erase", "-f", c.module};
    const bool erased = received == QList<QStringList>{save, erase};
    if (!erased && received != QList<QStringList>{save})
        problems << QStringLiteral("the tool was asked other than to save (and erase): ") +
                        QDebug::toString(received);
    const bool goesWell = SaveGoesWell(c, names);
    if (erased && !goesWell)
        problems << QStringLiteral("the module was erased after a failed save");
    if (!erased && goesWell && !SaveMayLookEmpty(c, names))
        problems << QStringLiteral("the module was not erased after a good save");
    if (erased) {
        for (const auto& [name, bytes] : SavedFiles(c.module, c.saveBytes)) {
            if (FreshBytes(program.folder.FilePath(name)) != bytes)
                problems << QStringLiteral("%1 does not hold its part of the new copy").arg(name);
        }
    }
    const QMap<QString, QByteArray> after = WorkingFolderFiles();
    problems << LostFiles(before, after, names, erased);
    if (PlainFiles(QDir(outside.path())) != outsideBefore)
        problems << QStringLiteral("the files outside the folder changed");
    for (const QString& name : QDir::current().entryList(QDir::AllEntries | QDir::Hidden |
                                                         QDir::System | QDir::NoDotAndDotDot)) {
        if (name.startsWith(QStringLiteral("Blumdrift set aside"), Qt::CaseInsensitive) &&
            std::none_of(c.entries.begin(), c.entries.end(),
                         [&](const Entry& entry) { return names.SameName(entry.name, name); }))
            problems << name + QStringLiteral(" is left");
    }
    ++(erased ? tally.erased : tally.kept);
    for (const QString& name : after.keys()) {
        if (name.startsWith(QStringLiteral("Earlier copy ")) && !before.contains(name))
            ++tally.earlierCopiesMade;
    }
    return problems;
}

void TestCopyDecision::keepsEveryFileOnTheLocalDisk() {
#ifdef Q_OS_WIN
    RunCases({QStringLiteral("the local disk"), QDir::tempPath(), Qt::CaseInsensitive, false});
#else
    // The cases hold links and names in either case, which a temporary folder on an exFAT stick
    // (TMPDIR there) cannot: the exFAT case covers such a folder.
    if (FolderGate(QDir::tempPath()).NameCase() != Qt::CaseSensitive)
        QSKIP("The temporary folder's names ignore case, so it is no local POSIX disk");
    RunCases({QStringLiteral("the local disk"), QDir::tempPath(), Qt::CaseSensitive, true});
#endif
}

// exFAT holds neither links nor FIFOs.
void TestCopyDecision::keepsEveryFileOnAnExfatImage() {
    const std::unique_ptr<MountedFolder> exfat = MountedFolder::Exfat(ExfatImageBytes);
    if (exfat->Path().isEmpty())
        QSKIP(qPrintable(QStringLiteral("No exFAT image can be mounted here: ") +
                         exfat->SkipReason()));
    RunCases({QStringLiteral("an exFAT image"), exfat->Path(), Qt::CaseInsensitive, false});
}

// Where names ignore case, Alpha.cod is alpha's earlier copy, written anew by the save: the
// earlier bytes are kept under an earlier-copy name, not lost to the new copy.
void TestCopyDecision::keepsAnEarlierCopyNamedInAnotherCase() {
#ifdef Q_OS_WIN
    const QString parent = QDir::tempPath();
#else
    const std::unique_ptr<MountedFolder> exfat = MountedFolder::Exfat(ExfatImageBytes);
    if (exfat->Path().isEmpty())
        QSKIP(qPrintable(QStringLiteral("No exFAT image can be mounted here: ") +
                         exfat->SkipReason()));
    const QString parent = exfat->Path();
#endif
    WindowlessProgram program(ToolWaitLimit, parent);
    QCOMPARE(program.gate.NameCase(), Qt::CaseInsensitive);
    program.window.retrieveFiles = [] {};
    program.folder.WriteState(ModulesState({"alpha"}));
    program.folder.WriteFile("Alpha.cod", "an earlier copy");
    program.window.FillGrid({"Name", "Version", "Size"},
                            {GridRow::FromFields(u"alpha", u"1.0", u"4  KB")});
    RemoveSelectedModule(program.Context());

    QCOMPARE(program.folder.Received(), (QList<QStringList>{{"-u", "-w", "save", "alpha"},
                                                            {"-u", "-w", "erase", "-f", "alpha"}}));
    QCOMPARE(FreshBytes("alpha.cod"), ModuleBytes("alpha"));
    QCOMPARE(FreshBytes("Earlier copy 1 of Alpha.cod"), QByteArray("an earlier copy"));
    QStringList copies = WorkingFolderFiles().keys();
    copies.removeAll(QStringLiteral("JavaLoader.exe"));
    QCOMPARE(copies.size(), 2);
    QCOMPARE(program.dialogs.MessageTexts(), QStringList());
}

QTEST_GUILESS_MAIN(TestCopyDecision)
#include "tst_CopyDecision.moc"
