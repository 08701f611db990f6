/*
 * Generates repeatable bytes with an xorshift generator, and seeds from text with a 32-bit FNV-1a
 * hash.
 */
#include "PseudoRandom.h"

QByteArray PseudoRandomBytes(qint64 count, quint32 seed) {
    QByteArray bytes(qMax<qint64>(count, 0), Qt::Uninitialized);
    // Setting the low bit keeps the state non-zero, since xorshift started from zero stays zero
    // forever.
    quint32 x = seed | 1;
    for (char& byte : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Each byte is the top eight bits of the state after one step.
        byte = char(x >> 24);
    }
    return bytes;
}

quint32 SeedFor(const QString& text) {
    quint32 hash = 2166136261u;
    // Hashes the UTF-8 bytes, so equal names always give the same seed.
    for (const char byte : text.toUtf8())
        hash = (hash ^ quint8(byte)) * 16777619u;
    return hash;
}
