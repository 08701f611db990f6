#pragma once

#include "workfolder/FolderEntry.h"

// Both platforms' layers tell the test's observer, when one is set, of each call that changes or
// flushes the folder.
void TellEntryCall(const QString& call);
