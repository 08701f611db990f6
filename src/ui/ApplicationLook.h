#pragma once

#include <QIcon>
#include <QString>

// What every window of the program shares, set on the application before its first window, the
// password prompt, is made: the program's icon, which the prompt, the About window and the
// parentless message boxes show as the main window does, and the style, which reads no picture
// that nothing shows.
void SetUpApplicationLook();

// The program's icon as the windows show it on this platform: on X11 without the pictures larger
// than any desktop draws a window's icon.
QIcon ApplicationWindowIcon(const QString& platformName);
