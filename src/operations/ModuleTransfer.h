#pragma once

#include "operations/OperationWindow.h"

#include <QString>

inline const QString ModuleFileFilter = QStringLiteral("*.cod and *.jar files |*.cod; *.jar");

// Saves a copy of the selected module into the working folder, erases the module from the device
// once the tool has saved it whole, lists the modules again and keeps the selection in place.
void RemoveSelectedModule(const OperationContext& context);

// Loads a module file chosen in the open dialog onto the device and lists the modules again.
void LoadModuleToDevice(const OperationContext& context);
