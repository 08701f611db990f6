/*
 * Reads a device query's answer and turns the version field of its fourth line into dotted decimal
 * text. ReadFourthLine keeps only the last of four line reads. OsVersionText cuts a
 * seven-character field into four pieces, each checked by HexPieceValue before it is converted.
 */
#include "answers/DeviceInfo.h"

#include "base/AppError.h"
#include "base/PlainText.h"

#include <QIODevice>
#include <algorithm>
#include <array>

namespace {

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Every byte must be a hexadecimal digit, so a piece of one or two digits always fits in an int.
int HexPieceValue(const QByteArray& piece) {
    const bool valid = !piece.isEmpty() && std::all_of(piece.begin(), piece.end(), IsHexDigit);
    if (!valid)
        throw AppError(QStringLiteral("'$%1' is not a valid integer value")
                           .arg(QString::fromLocal8Bit(piece)));
    return piece.toInt(nullptr, 16);
}

} // namespace

QByteArray ReadFourthLine(QIODevice& answer) {
    QByteArray line;
    for (int i = 0; i < 4; ++i)
        line = ReadTextLine(answer);
    return line;
}

QString OsVersionText(const QByteArray& fourthLine) {
    // Offset 19 is the twentieth character; a shorter line gives a shorter field, leaving later
    // pieces empty so they raise the error. For example, "4050112" splits into "4", "05", "01",
    // "12", which gives 4.5.1.18.
    const QByteArray field = fourthLine.mid(19, 7);
    const std::array pieces{field.mid(0, 1), field.mid(1, 2), field.mid(3, 2), field.mid(5, 2)};
    QStringList numbers;
    for (const QByteArray& piece : pieces)
        numbers << QString::number(HexPieceValue(piece));
    return QStringLiteral("OS Version: ") + numbers.join(u'.');
}
