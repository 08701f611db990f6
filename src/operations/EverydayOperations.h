#pragma once

#include "operations/OperationWindow.h"

#include <QString>
#include <functional>

void SetDeviceTime(const OperationContext& context);
void TakeScreenshot(const OperationContext& context);
void RetrieveEventLog(const OperationContext& context);
void ClearEventLog(const OperationContext& context);

// The paint program to start for the screenshot: by bare name when the usual system copy
// exists, by full path when only the older system folder has one, by bare name otherwise.
QString PaintProgram(const std::function<bool(const QString&)>& exists);
