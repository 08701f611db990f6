// The handlers of the buttons: thin entry points into the device operations.
#include "ui/Unit1.h"

void TForm1::btSetTimeClick(QObject*) {}
void TForm1::btScreenShotClick(QObject*) {}
void TForm1::btGetEventLogClick(QObject*) {}
void TForm1::btClearEventLogClick(QObject*) {}
void TForm1::btRetrieveFilesClick(QObject*) {}
void TForm1::btRemoveFileClick(QObject*) {}
void TForm1::btLoadToDeviceClick(QObject*) {}
void TForm1::btWipeAppsClick(QObject*) {}
void TForm1::btWipeFileSysClick(QObject*) {}
void TForm1::btResetITPolicyClick(QObject*) {}
