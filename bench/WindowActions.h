#pragma once

class TForm1;

// Whether the status bar shows the device's OS version, the end of the program's start.
bool ShowsOsVersion(const TForm1& form);

// Brings the page with the module grid to the front, as a user does before a listing.
void ShowModulePage(TForm1& form);

// Clicks "Retrieve File Listing" and lets the window repaint; the grid's row count then.
int ListModules(TForm1& form);
