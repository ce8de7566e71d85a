/*
 * Hands startup to the shell, with the hook that installs this application's windows.
 */
#include "app/AppWindows.h"
#include "shell/Startup.h"

int main(int argc, char** argv) {
    return RunApplication(argc, argv, InstallApplicationWindows);
}
