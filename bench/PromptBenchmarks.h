#pragma once

class XvfbDisplay;

// The password prompt's first paint on a virtual X display, from the exec of the program, against
// the bare window's first paint.
void RegisterPromptBenchmarks(XvfbDisplay& display);
