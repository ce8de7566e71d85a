#pragma once

#include "batch/SpecDocument.h"

#include <QString>
#include <functional>

class QFontMetrics;
class QWidget;

// What the specification dialogs share: the file chooser, the shortened path, the hourglass and
// the display of a writing run.

// Asks for a file name to open, letting the user type one that does not exist; false on cancel.
// Replaceable, so that tests answer instead of a dialog.
using SpecFileChooser = std::function<bool(QWidget* parent, const QString& title,
                                           const QString& filter, QString& fileName)>;
bool ChooseSpecFile(QWidget* parent, const QString& title, const QString& filter,
                    QString& fileName);
SpecFileChooser SetSpecFileChooser(SpecFileChooser chooser);

// The path fitted to `width` pixels: leading folders give way to an ellipsis ("/.../b/c.docx"),
// then the folders altogether, then the end of the name.
QString MinimizeName(const QString& path, const QFontMetrics& metrics, int width);

// Browsing for the specification: chooser, then OpenOrCreateSpecFile with the template path of
// the settings. `path` takes the chosen name; true when the file is there (path possibly extended).
bool BrowseSpecFile(QWidget* parent, QString& path);

// The hourglass for its lifetime.
class HourglassCursor {
public:
    HourglassCursor();
    ~HourglassCursor();
    HourglassCursor(const HourglassCursor&) = delete;
    HourglassCursor& operator=(const HourglassCursor&) = delete;
};

// Repaints the dialog and the main window, with the hourglass while the run lasts.
class DialogWriteDisplay : public SpecWriteDisplay {
public:
    explicit DialogWriteDisplay(QWidget* dialog) : dialog_(dialog) {}
    void BeginWork() override;
    void Repaint() override;
    void EndWork() override;

private:
    QWidget* dialog_;
    int depth_ = 0;
};

// Repaints the dialog and the main window now.
void RepaintWithMainWindow(QWidget* dialog);

// "Запись в спецификацию завершена!" in the system message box.
void ShowSpecWritten();
