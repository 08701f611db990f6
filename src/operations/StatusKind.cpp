/*
 * Maps each status kind to its status-bar text through a table indexed by the enum's value.
 */
#include "operations/StatusKind.h"

#include <array>

std::optional<QString> StatusText(TStatusKind kind) {
    static const std::array<const char*, 12> Texts = {
        "Setting BlackBerry Time...",
        "Taking a Screenshot...",
        "Retrieving Files...",
        nullptr,
        "Wiping Applications from Device...",
        "Wiping Device File System...",
        "Removing File From Device...",
        "Loading File To Device...",
        "Saving File from Device to PC...",
        "Resetting IT Policy...",
        "Retrieving Event Log...",
        "Clearing Event Log...",
    };
    const auto index = static_cast<std::size_t>(kind);
    // Values past the table, such as 12, and the empty slot at 3 give no text.
    if (index >= Texts.size() || !Texts[index])
        return std::nullopt;
    return QString::fromLatin1(Texts[index]);
}
