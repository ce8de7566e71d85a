#pragma once

#include <QChar>
#include <QString>
#include <functional>

class TForm1;

void StartApplication();
void StopApplication();
void BufferDataAtStartup();

bool ReadDecimalSeparator(QChar& separator);
// The same rule on a given regional separator text.
bool ReadDecimalSeparator(QChar& separator, const QString& regional);

// The whole life of the process: splash, start-up, main window, message loop, shutdown.
// Returns 0, or 1 when start-up failed (its message shown, the main window never opened).
// `wire` connects the windows of the other subsystems to the main window once it exists.
using MainWindowWiring = std::function<void(TForm1& mainForm)>;
int RunApplication(int& argc, char** argv, const MainWindowWiring& wire = {});
