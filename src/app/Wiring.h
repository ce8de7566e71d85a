#pragma once

class ApplicationServices;
class TForm1;

// Connects the windows of the ordering and specification subsystems to the main window: the
// shell knows none of them, so the application joins them here, through the services it makes
// for them (owned by the main window).
ApplicationServices& WireMainWindow(TForm1& mainForm);
