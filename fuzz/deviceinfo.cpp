/*
 * Fuzz target feeding arbitrary bytes as a device-information answer: the fourth line read must
 * hold no newline, and any version text made from it must be the label and four decimal numbers in
 * range.
 */
#include "answers/DeviceInfo.h"
#include "FuzzCheck.h"
#include "base/AppError.h"

#include <QBuffer>
#include <QStringList>
#include <algorithm>

namespace {

// The version pieces are one hexadecimal digit, then three of two.
void CheckVersionText(const QString& text) {
    const QString label = QStringLiteral("OS Version: ");
    Require(text.startsWith(label));
    const QStringList numbers = text.mid(label.size()).split(u'.');
    Require(numbers.size() == 4);
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        const QString& number = numbers[i];
        Require(!number.isEmpty() && std::all_of(number.begin(), number.end(),
                                                 [](QChar c) { return c >= u'0' && c <= u'9'; }));
        // The first piece stays below 16 and the rest below 256, the ranges of one and two
        // hexadecimal digits.
        Require(number.toInt() < (i == 0 ? 16 : 256));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray answer = FuzzBytes(data, size);
    QBuffer buffer(&answer);
    Require(buffer.open(QIODevice::ReadOnly));
    const QByteArray line = ReadFourthLine(buffer);
    Require(!line.contains('\n'));
    // A refused line throws AppError, an accepted outcome; only a returned text is checked.
    try {
        CheckVersionText(OsVersionText(line));
    } catch (const AppError&) {
    }
    return 0;
}
