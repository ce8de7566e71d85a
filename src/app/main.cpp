#include "batch/windows/ModelsReviseForm.h"
#include "batch/windows/TblStartForm.h"
#include "shell/MainForm.h"
#include "shell/Startup.h"

namespace {

// The batch search and its forms: the main window offers the command; the base refinement form
// lives, never shown, as long as the main window.
void InstallBatchSearch(TForm1& form) {
    form.InstallCommand(TForm1::Command::BatchSearch, [&form] { TTblStartFrm::Execute(&form); });
    LAppModelsReviseFrm = new TLAppModelsReviseFrm(&form);
    QObject::connect(LAppModelsReviseFrm, &QObject::destroyed,
                     [] { LAppModelsReviseFrm = nullptr; });
}

} // namespace

int main(int argc, char** argv) { return RunApplication(argc, argv, InstallBatchSearch); }
