#pragma once

#include <QChar>

void StartApplication();
void StopApplication();
void BufferDataAtStartup();
bool ReadDecimalSeparator(QChar& separator);

// The whole life of the process: splash, start-up, main window, message loop, shutdown.
int RunApplication(int& argc, char** argv);
