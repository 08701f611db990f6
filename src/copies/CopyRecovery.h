#pragma once

class FolderGate;
class UserDialogs;

// Recovers the earlier copies that a removal had set aside when the program was stopped before it
// could put them back, deciding as a removal whose save failed does: each takes its own name
// again. What the interrupted save left under that name, which no check vouched for, is kept as an
// incomplete copy; a duplicate of a copy that the save left alone goes. The user is told once
// which files were recovered and under which names, once the renames are on stable storage. Raises
// an error naming the file when the folder does not answer.
void RecoverSetAsideCopies(const FolderGate& folder, UserDialogs& dialogs);
