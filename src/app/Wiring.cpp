#include "app/Wiring.h"
#include "app/AppWindows.h"
#include "batch/SensorBatchModel.h"
#include "batch/windows/ModelsReviseForm.h"
#include "batch/windows/SpecInstruments.h"
#include "batch/windows/SpecRecordForm.h"
#include "batch/windows/TblStartForm.h"
#include "catalogue/TemperatureBase.h"
#include "platform/core/Messages.h"
#include "ordering/windows/OrderHost.h"
#include "ordering/windows/OrderWindow.h"
#include "shell/MainForm.h"
#include "shell/Settings.h"
#include "temperature/windows/AnalysisWindow.h"
#include "temperature/windows/DialogSearch.h"

#include <QMdiSubWindow>
#include <memory>

namespace {

// The main window as the ordering-information window's host.
class MainFormOrderHost final : public OrderHost {
public:
    explicit MainFormOrderHost(TForm1& form) : form_(form) {}

    QMdiArea* OrderMdiArea() override { return form_.MdiArea; }
    int& OpenChildCount() override { return form_.ChildWindowCount; }
    // Listed as its kind, so that its Window-menu entry finds it; the ordering window leaves
    // the main window's lists itself when it closes, and the frame's pointer clears itself.
    QMdiSubWindow* AddChildWindow(QWidget* window) override {
        return form_.AddChildWindow(window, OrderWindowKind);
    }
    void SetStatusPanelText(int panel, const QString& text) override {
        form_.SetStatusText(panel, text);
    }
    void AddWindowMenuItem(const QString& title) override { form_.AddWindowMenuItem(title); }
    void CheckWindowMenuItem(const int& kind) override {
        int k = kind;
        form_.CheckWindowMenuItem(k);
    }
    void RemoveWindowMenuItem(const int& kind) override {
        int k = kind;
        form_.RemoveWindowMenuItem(k);
    }
    void UncheckOrderInfo() override { form_.UncheckOrderInfo(); }

private:
    TForm1& form_;
};

// The batch search over the process-wide catalogue and settings, and the catalogue information
// window as the refinement dialog's "Сведения...".
void InstallBatchSearch(TForm1& mainForm) {
    // Start-up has made both before the main window.
    SetBatchTemperatureSearch([] { return MakeCatalogueBatchSearch(*TemperatureBase, *RSettings); });
    SetModelInformationWindow([](const QStringList& modelNames) {
        try {
            TTAnalysisFrm window(nullptr);
            window.SearchModels = &modelNames;
            window.exec();
            return window.ChosenModel;
        } catch (...) {
            // An unreadable catalogue ends "Сведения..." with its message; the choice goes on.
            platform::ShowCurrentException();
            return QString();
        }
    });
    mainForm.InstallCommand(TForm1::Command::BatchSearch,
                            [&mainForm] { TTblStartFrm::Execute(&mainForm); });
}

} // namespace

void WireMainWindow(TForm1& mainForm) {
    // The base refinement form lives, never shown, as long as the main window.
    LAppModelsReviseFrm = new TLAppModelsReviseFrm(&mainForm);
    QObject::connect(LAppModelsReviseFrm, &QObject::destroyed,
                     [] { LAppModelsReviseFrm = nullptr; });
    InstallBatchSearch(mainForm);

    InstallApplicationWindows(mainForm);
    auto host = std::make_shared<MainFormOrderHost>(mainForm);
    mainForm.InstallCommand(TForm1::Command::OrderInformation,
                            [host] { OpenOrderInformation(*host); });
    TTAnalysisFrm::SetOrderInfoOpener([host](const QString& category, const QString& model) {
        OpenOrderInformation(*host, category, model);
    });
    mainForm.InstallCommand(TForm1::Command::SpecRecord, [&mainForm] {
        TSpecRecordForm form(&mainForm);
        form.exec();
    });
    SetSpecRecordRunner([](QWidget* owner, const QString& mark, const QString& parameterText,
                           const QString& producer) {
        TSpecRecordForm form(owner, mark, parameterText, producer);
        form.exec();
    });
    // The dialog hides itself while the save dialog is open, so the runner need not.
    TForm2::SetDialogSpecRunner(
        [](CTemperatureSensor& sensor, QWidget*) { RunSaveToSpecForTemperature(sensor, nullptr); });
}
