/*
 * Runs the whole life of the process: RunApplication builds the application object and a splash
 * window, runs start-up, creates the main window, hands it to the wiring callback and enters the
 * message loop. StartApplication fills the shared globals (RSettings and the catalogue objects) in
 * a fixed order, and StopApplication deletes them again after the loop ends or after a start-up
 * failure. Any exception during start-up or the loop is shown and turns into exit status 1;
 * shutdown runs on both paths.
 */
#include "shell/Startup.h"
#include "catalogue/DravBuffer.h"
#include "catalogue/FlowBase.h"
#include "catalogue/LevelBase.h"
#include "catalogue/PermeatorBase.h"
#include "catalogue/PressureBase.h"
#include "catalogue/ServiceBase.h"
#include "catalogue/TemperatureBase.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/Gui.h"
#include "platform/core/Messages.h"
#include "platform/core/System.h"
#include "shell/BufferingDialog.h"
#include "shell/ConnectionFiles.h"
#include "shell/Global.h"
#include "shell/MainForm.h"
#include "shell/Settings.h"
#include "shell/Splash.h"

#include <memory>

// RSettings is created and loaded before GetAutoBuffering reads it, and CreateCatalogueObjects
// runs before BufferDataAtStartup, which dereferences TemperatureBase.
void StartApplication() {
    RSettings = new CRSettings;
    RSettings->Load();
    WriteStartupDsnFile();
    BuildConnectionString();
    CreateCatalogueObjects();
    if (RSettings->GetAutoBuffering())
        BufferDataAtStartup();
    QChar separator;
    // A regional separator that is not exactly one character falls back to '.'.
    SetDecimalSeparator(ReadDecimalSeparator(separator) ? separator : QLatin1Char('.'));
}

void BufferDataAtStartup() {
    // A failed run buffers nothing and stores nothing counted.
    BufferingResult result;
    try {
        result = BufferTemperatureModels(*TemperatureBase, CatalogueConnectionSettings(), nullptr);
    } catch (...) {
        ShowBufferingError();
    }
    SetBufferedObjectCount(result.Objects);
    SetBufferedMemorySize(result.Bytes);
}

// Only a one-character text is accepted: "," sets ',' and returns true, while "" or "ab" returns
// false and leaves separator as it was.
bool ReadDecimalSeparator(QChar& separator, const QString& regional) {
    if (regional.size() != 1)
        return false;
    separator = regional[0];
    return true;
}

bool ReadDecimalSeparator(QChar& separator) {
    return ReadDecimalSeparator(separator, platform::LocaleDecimalSeparator());
}

// Delete on a null pointer does nothing, so objects that start-up never created are passed over.
void StopApplication() {
    // Each object is deleted once and its global cleared, so a second stop finds nothing.
    auto drop = [](auto*& object) {
        delete object;
        object = nullptr;
    };
    drop(TemperatureBase);
    drop(RSettings);
    drop(PermeatorBase);
    drop(PressureBase);
    drop(LevelBase);
    drop(FlowBase);
    drop(ServiceBase);
}

int RunApplication(int& argc, char** argv, const MainWindowWiring& wire) {
    QCoreApplication::setOrganizationName(QStringLiteral("Dravonel"));
    QCoreApplication::setApplicationName(QStringLiteral("Dravonel"));
    std::unique_ptr<platform::GuardedApplication> app;
    std::unique_ptr<TSplashForm> splash;
    std::unique_ptr<TForm1> mainForm;
    int status = 0;
    try {
        app = std::make_unique<platform::GuardedApplication>(argc, argv);
        platform::InstallQtTranslations();
        platform::InstallDesktopServices();
        splash = std::make_unique<TSplashForm>();
        splash->show();
        // Each Repaint redraws the splash between steps, because app->exec() has not started and
        // show() alone would not paint it.
        splash->Repaint();
        platform::SetApplicationTitle(QStringLiteral("Dravonel"));
        splash->Repaint();
        StartApplication();
        splash->Repaint();
        mainForm = std::make_unique<TForm1>();
        // Form1 is set before wire runs, so wired code that reads the global already sees the
        // window.
        Form1 = mainForm.get();
        if (wire)
            wire(*mainForm);
        splash->Repaint();
        // The splash is destroyed before the main window appears.
        splash.reset();
        mainForm->show();
        app->exec();
    } catch (...) {
        // Start-up failed: the splash stays until the message is answered, and the process
        // says so in its exit status.
        platform::ShowCurrentException();
        status = 1;
    }
    // This matters only on the failure path; after a normal run the splash is already gone.
    // mainForm and then app are destroyed on return, after StopApplication.
    splash.reset();
    StopApplication();
    Form1 = nullptr;
    return status;
}
