#include "app/Wiring.h"
#include "shell/Startup.h"

int main(int argc, char** argv) { return RunApplication(argc, argv, &WireMainWindow); }
