#include "ui/ImageList.h"

QIcon ImageList1(int) { return {}; }
