/*
 * Defines the shared values; the show mode starts as a hidden console.
 */
#include "bridge/ProgramVariables.h"

QString DevicePassword;
QString ToolCommandLine;
QString ConfirmationWord;
quint8 ToolShowMode = HiddenConsole;
