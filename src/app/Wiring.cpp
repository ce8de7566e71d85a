#include "app/Wiring.h"
#include "app/AppWindows.h"
#include "app/Services.h"
#include "batch/windows/ModelsReviseForm.h"
#include "batch/windows/SpecRecordForm.h"
#include "batch/windows/TblStartForm.h"
#include "ordering/windows/OrderWindow.h"
#include "shell/MainForm.h"

ApplicationServices& WireMainWindow(TForm1& mainForm) {
    // The base refinement form lives, never shown, as long as the main window.
    LAppModelsReviseFrm = new TLAppModelsReviseFrm(&mainForm);
    QObject::connect(LAppModelsReviseFrm, &QObject::destroyed,
                     [] { LAppModelsReviseFrm = nullptr; });

    auto* services = new ApplicationServices(mainForm);
    mainForm.InstallCommand(TForm1::Command::BatchSearch, [&mainForm, services] {
        TTblStartFrm::Execute(services->Batch, &mainForm);
    });
    InstallApplicationWindows(mainForm, services->Temperature);
    mainForm.InstallCommand(TForm1::Command::OrderInformation,
                            [services] { OpenOrderInformation(*services); });
    mainForm.InstallCommand(TForm1::Command::SpecRecord, [&mainForm, services] {
        TSpecRecordForm form(&mainForm);
        form.ChooseFile = services->Batch.ChooseSpecFile;
        form.exec();
    });
    return *services;
}
