/*
 * Builds an invented module directory from a Mersenne Twister seeded from the module count, so one
 * count always yields the same bytes. Each module joins a random vendor, stem and suffix,
 * sometimes recased, with a four-part version and a byte size drawn between the two bounds.
 * DirLayout formats each line, and CR LF is appended; the heading, separator and section title
 * come first.
 */
#include "ModuleCapture.h"

#include "sim/DirLayout.h"

#include <array>
#include <random>

namespace {

constexpr int SmallestSize = 2 * 1024;
constexpr int LargestSize = 900 * 1024;

const std::array Vendors{"", "", "net_kestrel_", "com_acme_", "Kite", "org_nebula_", "Zephyr"};
const std::array Stems{"MapsViewer",  "Mail",       "Calendar", "PhoneBook",  "Messenger",
                       "BrowserCore", "WeatherNow", "TaskList", "MemoPad",    "Camera",
                       "MediaPlayer", "Sudoku",     "Notes",    "VoiceDial",  "Clock",
                       "Calculator",  "NewsReader", "Podcasts", "Translator", "BlockPuzzle"};
const std::array Suffixes{"", "", "", "_tiles", "_res", "_lang_de", "_lang_fr", "-lite", "Plus"};
// Beyond the first few modules a serial number keeps the names apart.
constexpr int UnnumberedModules = 64;

template <std::size_t N>
const char* Pick(const std::array<const char*, N>& words, std::mt19937& random) {
    return words[random() % N];
}

QByteArray Name(std::mt19937& random, int index) {
    QByteArray name =
        QByteArray(Pick(Vendors, random)) + Pick(Stems, random) + Pick(Suffixes, random);
    // One draw in eight lowercases the whole name and one in eight uppercases it; the other six
    // keep the mixed case.
    switch (random() % 8) {
    case 0:
        name = name.toLower();
        break;
    case 1:
        name = name.toUpper();
        break;
    default:
        break;
    }
    // From index 64 on, the index is appended: for example, Mail with Plus at index 70 becomes
    // MailPlus70.
    if (index >= UnnumberedModules)
        name += QByteArray::number(index);
    return name;
}

QByteArray Version(std::mt19937& random) {
    // The parts range over 1-9, 0-9, 0-20 and 0-299, giving for example 3.7.12.245.
    return QByteArray::number(1 + random() % 9) + '.' + QByteArray::number(random() % 10) + '.' +
           QByteArray::number(random() % 21) + '.' + QByteArray::number(random() % 300);
}

QByteArray Line(const QByteArray& name, const QByteArray& version, const QByteArray& size) {
    return DirLayout::ModuleLine(QString::fromLatin1(name), QString::fromLatin1(version),
                                 QString::fromLatin1(size))
               .toLatin1() +
           "\r\n";
}

} // namespace

QByteArray ModuleCapture(int modules) {
    std::mt19937 random(20240229u + unsigned(modules));
    std::uniform_int_distribution<int> size(SmallestSize, LargestSize);
    // trimmed strips the heading's line end and any trailing padding before a single CR LF is
    // added back.
    QByteArray capture = Line("Name", "Version", "Size").trimmed() + "\r\n";
    capture += DirLayout::Separator().toLatin1() + "\r\n";
    capture += "Applications\r\n";
    for (int index = 0; index < modules; ++index)
        capture += Line(Name(random, index), Version(random), QByteArray::number(size(random)));
    return capture;
}
