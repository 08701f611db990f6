#include "base/LocalText.h"

#include <algorithm>

namespace {

// A byte that is no UTF-8 is kept as U+DC00 plus the byte; only 0x80 to 0xFF are ever kept.
constexpr char16_t KeptByteBase = 0xDC00;

// Whether the code unit at `i` stands for a kept byte: a low surrogate of the kept range that is
// not the second half of a pair.
bool IsKeptByte(QStringView text, qsizetype i) {
    const char16_t unit = text[i].unicode();
    return unit >= KeptByteBase + 0x80 && unit <= KeptByteBase + 0xFF &&
           (i == 0 || !text[i - 1].isHighSurrogate());
}

qsizetype FirstKeptByte(QStringView text, qsizetype from = 0) {
    for (qsizetype i = from; i < text.size(); ++i) {
        if (IsKeptByte(text, i))
            return i;
    }
    return -1;
}

#ifndef Q_OS_WIN
bool IsContinuation(uchar byte) {
    return (byte & 0xC0) == 0x80;
}

// The code point of the well-formed UTF-8 sequence at the front of `bytes` and its length, or a
// length of 0 when the sequence there is not one: an overlong form, a surrogate, a code point
// beyond U+10FFFF or a sequence cut short.
struct Sequence {
    char32_t codePoint = 0;
    qsizetype length = 0;
};

Sequence SequenceAt(const uchar* bytes, qsizetype size) {
    const uchar lead = bytes[0];
    qsizetype length = 0;
    // The second byte's range narrows for the leads that could start an overlong form, a
    // surrogate or a code point past U+10FFFF.
    uchar secondLow = 0x80;
    uchar secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            secondLow = 0xA0;
        else if (lead == 0xED)
            secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            secondLow = 0x90;
        else if (lead == 0xF4)
            secondHigh = 0x8F;
    } else {
        return {};
    }
    if (size < length || bytes[1] < secondLow || bytes[1] > secondHigh)
        return {};
    char32_t codePoint = lead & (0x7F >> length);
    for (qsizetype i = 1; i < length; ++i) {
        if (!IsContinuation(bytes[i]))
            return {};
        codePoint = (codePoint << 6) | (bytes[i] & 0x3F);
    }
    return {codePoint, length};
}

QString DecodeKeepingBytes(QByteArrayView text) {
    const auto* bytes = reinterpret_cast<const uchar*>(text.data());
    const qsizetype size = text.size();
    QString decoded;
    decoded.reserve(size);
    for (qsizetype i = 0; i < size;) {
        if (bytes[i] < 0x80) {
            decoded += QChar(char16_t(bytes[i]));
            ++i;
            continue;
        }
        const Sequence sequence = SequenceAt(bytes + i, size - i);
        if (sequence.length == 0) {
            decoded += QChar(char16_t(KeptByteBase + bytes[i]));
            ++i;
        } else if (QChar::requiresSurrogates(sequence.codePoint)) {
            decoded += QChar(QChar::highSurrogate(sequence.codePoint));
            decoded += QChar(QChar::lowSurrogate(sequence.codePoint));
            i += sequence.length;
        } else {
            decoded += QChar(char16_t(sequence.codePoint));
            i += sequence.length;
        }
    }
    return decoded;
}
#endif

} // namespace

bool IsAscii(QByteArrayView text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return uchar(c) < 0x80; });
}

QString FromLocal8Bit(QByteArrayView text) {
    return IsAscii(text) ? QString::fromLatin1(text) : QString::fromLocal8Bit(text);
}

QString FromLocal8BitExact(QByteArrayView text) {
#ifdef Q_OS_WIN
    return FromLocal8Bit(text);
#else
    return IsAscii(text) ? QString::fromLatin1(text) : DecodeKeepingBytes(text);
#endif
}

QByteArray ToLocal8BitExact(QStringView text) {
#ifdef Q_OS_WIN
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    return ascii ? text.toLatin1() : text.toLocal8Bit();
#else
    qsizetype kept = FirstKeptByte(text);
    if (kept < 0)
        return text.toUtf8();
    QByteArray bytes;
    bytes.reserve(text.size() * 3);
    qsizetype from = 0;
    for (; kept >= 0; kept = FirstKeptByte(text, from)) {
        bytes += text.sliced(from, kept - from).toUtf8();
        bytes += char(text[kept].unicode() - KeptByteBase);
        from = kept + 1;
    }
    bytes += text.sliced(from).toUtf8();
    return bytes;
#endif
}

QString ReadableText(QStringView text) {
    qsizetype kept = FirstKeptByte(text);
    QString readable = text.toString();
    for (; kept >= 0; kept = FirstKeptByte(text, kept + 1))
        readable[kept] = QChar(char16_t(text[kept].unicode() - KeptByteBase));
    return readable;
}
