#pragma once

// What every window of the program shares, set on the application before its first window, the
// password prompt, is made: the program's icon, which the prompt, the About window and the
// parentless message boxes show as the main window does, and the style, which reads no picture
// that nothing shows.
void SetUpApplicationLook();
