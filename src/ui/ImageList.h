#pragma once

#include <QIcon>

QIcon ImageList1(int index);
