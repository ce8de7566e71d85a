#pragma once

struct TemperatureWindowServices;
class TForm1;

// Connects the windows of the subsystems' window libraries to the main window: the shell knows
// none of them.
void InstallApplicationWindows(TForm1& form, const TemperatureWindowServices& services);
