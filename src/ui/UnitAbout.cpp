#include "ui/UnitAbout.h"

TFormAbout::TFormAbout(QWidget* parent) : QWidget(parent) {}
