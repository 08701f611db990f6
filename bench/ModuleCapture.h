#pragma once

#include <QByteArray>

// The module directory as the device tool prints it: a heading, a separator with its title line,
// then `modules` invented modules in no particular order, every line ended by CR LF. The same
// count always gives the same text.
QByteArray ModuleCapture(int modules);
