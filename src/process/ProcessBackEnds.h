#pragma once

#include "process/ProcessBackEnd.h"

#include <memory>

// The real child processes. The platform's own never outlives this program, however the program
// ends (killed, logged out): otherwise a tool still saving could write over what a new start of
// the program has already put in order. Destroying a back end whose child still runs kills the
// child and waits KilledChildWaitLimit for its end, or not at all when Kill had killed it already
// (its caller waited then); one that has not ended by then is let go, for the system to end in
// its own time.

// Through QProcess, on every platform. On Linux the kernel kills the child when this program's
// thread that started it ends; on Windows nothing ties the child to this program.
std::unique_ptr<ProcessBackEnd> MakeQProcessChild();

#ifdef Q_OS_WIN
// Through Win32 itself: the child runs in a job that the system kills when this program's handle
// to it closes.
std::unique_ptr<ProcessBackEnd> MakeWin32Child();

// A Windows error as both back ends report it: the system's number and text, with the program's
// name where the text has a place for it (a file that is no program, for one).
ProcessBackEnd::StartError WindowsStartError(unsigned long code, const QString& program = {});
#endif

// The platform's own: Win32 on Windows, QProcess elsewhere.
inline std::unique_ptr<ProcessBackEnd> MakePlatformChild() {
#ifdef Q_OS_WIN
    return MakeWin32Child();
#else
    return MakeQProcessChild();
#endif
}
