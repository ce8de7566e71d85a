#include "app/Services.h"
#include "batch/SensorBatchModel.h"
#include "batch/windows/SpecInstruments.h"
#include "batch/windows/SpecRecordForm.h"
#include "catalogue/TemperatureBase.h"
#include "ordering/windows/OrderWindow.h"
#include "platform/core/Messages.h"
#include "shell/ConnectionFiles.h"
#include "shell/MainForm.h"
#include "shell/Settings.h"
#include "temperature/windows/AnalysisWindow.h"

#include <QMdiSubWindow>

ApplicationServices::ApplicationServices(TForm1& mainForm)
    : QObject(&mainForm), Temperature{CatalogueSettingsSource(), {}, {}}, form_(mainForm) {
    Temperature.OpenOrderInformation = [this](const QString& category, const QString& model) {
        OpenOrderInformation(*this, category, model);
    };
    // The dialog hides itself while the save dialog is open, so the runner need not.
    Temperature.SaveToSpecification = [this](CTemperatureSensor& sensor, QWidget*) {
        RunSaveToSpecForTemperature(sensor, nullptr, Batch.ChooseSpecFile);
    };
    // Start-up has made the catalogue objects and the settings before the main window.
    Batch.TemperatureSearch = [] { return MakeCatalogueBatchSearch(*TemperatureBase, *RSettings); };
    Batch.ModelInformation = [this](const QStringList& modelNames) {
        try {
            TTAnalysisFrm window(Temperature);
            window.SearchModels = &modelNames;
            window.exec();
            return window.ChosenModel;
        } catch (...) {
            // An unreadable catalogue ends "Сведения..." with its message; the choice goes on.
            platform::ShowCurrentException();
            return QString();
        }
    };
}

QMdiArea* ApplicationServices::OrderMdiArea() {
    return form_.MdiArea;
}

int& ApplicationServices::OpenChildCount() {
    return form_.ChildWindowCount;
}

QMdiSubWindow* ApplicationServices::AddChildWindow(QWidget* window) {
    // Listed as its kind, so that its Window-menu entry finds it; the ordering window leaves the
    // main window's lists itself when it closes, and the frame's pointer clears itself.
    return form_.AddChildWindow(window, OrderWindowKind);
}

void ApplicationServices::SetStatusPanelText(int panel, const QString& text) {
    form_.SetStatusText(panel, text);
}

void ApplicationServices::AddWindowMenuItem(const QString& title) {
    form_.AddWindowMenuItem(title);
}

void ApplicationServices::CheckWindowMenuItem(const int& kind) {
    int k = kind;
    form_.CheckWindowMenuItem(k);
}

void ApplicationServices::RemoveWindowMenuItem(const int& kind) {
    int k = kind;
    form_.RemoveWindowMenuItem(k);
}

void ApplicationServices::UncheckOrderInfo() {
    form_.UncheckOrderInfo();
}

const catalogue::ConnectionSettingsSource& ApplicationServices::CatalogueSettings() {
    return Temperature.CatalogueSettings;
}

void ApplicationServices::RecordInSpecification(QWidget* owner, const QString& mark,
                                                const QString& parameterText,
                                                const QString& producer) {
    TSpecRecordForm form(owner, mark, parameterText, producer);
    form.ChooseFile = Batch.ChooseSpecFile;
    form.exec();
}
