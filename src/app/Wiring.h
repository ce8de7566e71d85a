#pragma once

class TForm1;

// Connects the windows of the ordering and specification subsystems to the main window: the
// shell knows none of them, so the application joins them here.
void WireMainWindow(TForm1& mainForm);
