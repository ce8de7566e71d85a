#pragma once

#include <QString>

namespace catalogue {
class ConnectionSettingsSource;
}
class QMdiArea;
class QMdiSubWindow;
class QWidget;

// What the ordering-information window needs of the main window that holds it and of the
// application. The application implements it; the window calls it while it opens, shows,
// activates and closes, and to save to the specification.
class OrderHost {
public:
    virtual ~OrderHost() = default;

    // The area the window opens in, as an MDI child.
    virtual QMdiArea* OrderMdiArea() = 0;
    // The main window's count of open child windows: raised by the creator of a child, lowered
    // by the child's close.
    virtual int& OpenChildCount() = 0;
    // Wraps a new window as an MDI child of the area and raises the count; by default a plain
    // sub-window of OrderMdiArea.
    virtual QMdiSubWindow* AddChildWindow(QWidget* window);
    // Panels 1 (current catalogue) and 2 (series count) of the status bar.
    virtual void SetStatusPanelText(int panel, const QString& text) = 0;
    // The Window menu: the entry of a new child (the title names its kind), the check mark of a
    // kind's entry, and the removal of a kind's entry.
    virtual void AddWindowMenuItem(const QString& title) = 0;
    virtual void CheckWindowMenuItem(const int& kind) = 0;
    virtual void RemoveWindowMenuItem(const int& kind) = 0;
    // Clears the check mark of the main window's command "Информация для заказа".
    virtual void UncheckOrderInfo() = 0;
    // The settings the window's catalogue connection follows.
    virtual const catalogue::ConnectionSettingsSource& CatalogueSettings() = 0;
    // The specification-record dialog over the composed mark and parameter text, owned by
    // `owner`; the producer fills its producer field.
    virtual void RecordInSpecification(QWidget* owner, const QString& mark,
                                       const QString& parameterText, const QString& producer) = 0;
};

// The Window-menu kind of the ordering-information window.
constexpr int OrderWindowKind = 4;
