#pragma once

class QWidget;

// Keeps the widget's distances to all four sides of its parent when the parent is resized.
void AnchorToAllSides(QWidget* widget);
