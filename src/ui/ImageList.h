#pragma once

#include <QIcon>

// The 16 by 16 menu picture at that index; a null icon where the list holds none.
QIcon ImageList1(int index);
