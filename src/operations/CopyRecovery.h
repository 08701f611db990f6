#pragma once

class UserDialogs;

// Recovers the earlier copies that a removal had set aside when the program was stopped before it
// could put them back: each goes back to its name where that is free and is otherwise kept as an
// earlier copy, leaving alone whatever the save wrote under the name. The user is told once which
// files were recovered and under which names.
void RecoverSetAsideCopies(UserDialogs& dialogs);
