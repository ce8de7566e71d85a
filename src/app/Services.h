#pragma once

#include "batch/windows/WindowServices.h"
#include "ordering/windows/OrderHost.h"
#include "temperature/windows/WindowServices.h"

#include <QObject>

class TForm1;

// What the windows need to open each other and to reach the catalogue, made once with the main
// window and owned by it: each window library sees only its own part, and the ordering window
// takes the whole as its host. The windows keep references, so it lives as long as the main
// window.
class ApplicationServices final : public QObject, public OrderHost {
public:
    explicit ApplicationServices(TForm1& mainForm);

    TemperatureWindowServices Temperature;
    BatchWindowServices Batch;

    // The ordering window's host: the main window's area, lists and menus.
    QMdiArea* OrderMdiArea() override;
    int& OpenChildCount() override;
    QMdiSubWindow* AddChildWindow(QWidget* window) override;
    void SetStatusPanelText(int panel, const QString& text) override;
    void AddWindowMenuItem(const QString& title) override;
    void CheckWindowMenuItem(const int& kind) override;
    void RemoveWindowMenuItem(const int& kind) override;
    void UncheckOrderInfo() override;
    const catalogue::ConnectionSettingsSource& CatalogueSettings() override;
    void RecordInSpecification(QWidget* owner, const QString& mark, const QString& parameterText,
                               const QString& producer) override;

private:
    TForm1& form_;
};
