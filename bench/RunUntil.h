#pragma once

#include <functional>

// Runs the application's event loop until `done` holds, asking whenever the loop is idle.
void RunUntil(const std::function<bool()>& done);
