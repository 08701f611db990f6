#pragma once

#include "workfolder/FolderEntry.h"

#include <QLatin1StringView>

// Both platforms' layers tell the test's observer, when one is set, of each call on the folder
// ("VERB NAME" or "VERB FROM TO"): the error number it answers for the call to fail with, or 0.
// Without an observer nothing is formatted.
int TellEntryCall(QLatin1StringView verb, const QString& name = {}, const QString& other = {});
