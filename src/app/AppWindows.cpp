/*
 * Registers the temperature-search command and the analysis child window with the main window.
 * Both handlers capture form and services by reference, so those two must outlive the handlers,
 * and any exception is shown as a message instead of leaving the handler.
 */
#include "app/AppWindows.h"

#include "platform/core/Messages.h"
#include "shell/MainForm.h"
#include "temperature/windows/AnalysisWindow.h"
#include "temperature/windows/DialogSearch.h"

void InstallApplicationWindows(TForm1& form, const TemperatureWindowServices& services) {
    form.InstallCommand(TForm1::Command::TemperatureSearch, [&form, &services] {
        try {
            RunTemperatureDialog(services, &form);
        } catch (...) {
            platform::ShowCurrentException();
        }
    });
    form.InstallChildWindow(AnalysisWindowKind, [&form, &services]() -> QWidget* {
        try {
            auto* window = new TTAnalysisFrm(services, &form);
            window->IsMdiChild = true;
            // The new window also becomes the global TAnalysisFrm and is connected so that it
            // receives the main window's branch clicks.
            TAnalysisFrm = window;
            QObject::connect(&form, &TForm1::TemperatureBranchClicked, window,
                             &TTAnalysisFrm::LocateBranch);
            return window;
        } catch (...) {
            // A catalogue that cannot be read ends the command with its message.
            platform::ShowCurrentException();
            return nullptr;
        }
    });
}
