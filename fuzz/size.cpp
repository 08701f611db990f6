#include "FuzzCheck.h"
#include "bridge/AppError.h"
#include "operations/ModuleRecords.h"

// The first byte picks the locale: 'd' for German, anything else for C; the rest is the byte count.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const QLocale locale =
        data[0] == 'd' ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c();
    QByteArray formatted;
    try {
        formatted = FormatSizeKB(FuzzBytes(data + 1, size - 1), locale);
    } catch (const AppError&) {
        return 0;
    }
    const QByteArray unit = "  KB";
    Require(formatted.endsWith(unit));
    bool isNumber = false;
    locale.toDouble(QString::fromLocal8Bit(formatted.chopped(unit.size())), &isNumber);
    Require(isNumber);
    return 0;
}
