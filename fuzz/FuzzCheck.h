#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>

// A trap makes libFuzzer stop and keep the input that broke the invariant.
inline void Require(bool holds) {
    if (!holds)
        __builtin_trap();
}

inline QByteArray FuzzBytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}
