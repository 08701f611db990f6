#include "FuzzCheck.h"
#include "answers/ModuleRecords.h"
#include "base/AppError.h"

#include <functional>
#include <optional>

namespace {

// The size text, or none when the byte count is refused.
std::optional<QByteArray> Formatted(const std::function<QByteArray()>& format) {
    try {
        return format();
    } catch (const AppError&) {
        return std::nullopt;
    }
}

} // namespace

// The first byte picks the locale: 'd' for German, anything else for C; the rest is the byte count.
// The listing's quick formatter must give what the general one gives.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const QLocale locale =
        data[0] == 'd' ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c();
    const QByteArray byteCount = FuzzBytes(data + 1, size - 1);
    const std::optional<QByteArray> formatted =
        Formatted([&] { return FormatSizeKB(byteCount, locale); });
    Require(Formatted([&] { return SizeFormatter(locale)(byteCount); }) == formatted);
    if (!formatted)
        return 0;
    const QByteArray unit = "  KB";
    Require(formatted->endsWith(unit));
    bool isNumber = false;
    locale.toDouble(QString::fromLocal8Bit(formatted->chopped(unit.size())), &isNumber);
    Require(isNumber);
    return 0;
}
