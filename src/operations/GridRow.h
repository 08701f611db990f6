#pragma once

#include "base/PlainText.h"

#include <QString>

// A row of the module grid: its three cells of text, in the order the grid shows them.
using GridRow = FieldedRecord<QString>;
