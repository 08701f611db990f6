#pragma once

#include "base/AppError.h"

#include <QByteArray>
#include <QString>
#include <type_traits>

// The text of what the action gives (nothing for an action that gives nothing), or the message
// of the error it raises.
template <typename Action> QString ResultOrError(const Action& action) {
    try {
        using Result = std::invoke_result_t<Action>;
        if constexpr (std::is_void_v<Result>) {
            action();
            return {};
        } else if constexpr (std::is_same_v<Result, QByteArray>) {
            return QString::fromLocal8Bit(action());
        } else {
            return action();
        }
    } catch (const AppError& error) {
        return error.message();
    }
}
