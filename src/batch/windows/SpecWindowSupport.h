#pragma once

#include "batch/SpecDocument.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QFontMetrics;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

// What the specification dialogs share: the file chooser, the shortened path, the hourglass and
// the display of a writing run.

// Asks for a file name to open, letting the user type one that does not exist; false on cancel.
// The dialogs take it from their creator, so that tests answer instead of a dialog.
using SpecFileChooser = std::function<bool(QWidget* parent, const QString& title,
                                           const QString& filter, QString& fileName)>;
// The desktop's file dialog as such a chooser.
bool ChooseSpecFileByDialog(QWidget* parent, const QString& title, const QString& filter,
                            QString& fileName);

// The file chooser's question for results whose own file refused them (OtherFileQuestion): a
// workbook or a document like the refused one, proposed beside it.
std::optional<QString> AskOtherResultsFile(const QString& refusedPath);

// The path fitted to `width` pixels: leading folders give way to an ellipsis ("/.../b/c.docx"),
// then the folders altogether, then the end of the name.
QString MinimizeName(const QString& path, const QFontMetrics& metrics, int width);

// Browsing for the specification: chooser, then OpenOrCreateSpecFile with the template path of
// the settings. `path` takes the chosen name; true when the file is there (path possibly extended).
bool BrowseSpecFile(const SpecFileChooser& chooser, QWidget* parent, QString& path);

// The top of both dialogs: the "open by default" box over a group with the read-only, shortened
// path and the browse button, across `width` pixels. Object names in the order of the members.
struct SpecPathControls {
    QCheckBox* Check;
    QGroupBox* Group;
    QLineEdit* Edit;
    QPushButton* Browse;
};
SpecPathControls AddSpecPathControls(QWidget* dialog, int width,
                                     const std::array<const char*, 4>& names);
// Shows the path in the edit, shortened to its width.
void ShowSpecPath(QLineEdit* edit, const QString& path);
// The document remembered for the run, when there is one, becomes `path`, shown, box ticked.
void TakeRememberedSpec(const SpecPathControls& controls, QString& path);
// Browse; the edit shows the result only when the file is there. Errors go to the standard display.
void BrowseAndShowSpec(const SpecFileChooser& chooser, QWidget* dialog, QLineEdit* edit,
                       QString& path);

// The checks of a document to write into, each failure reported by `report` with its message:
// a file is at the path, it is not open in the word processor, it is a specification.
bool CheckSpecDocument(const QString& path, const std::function<void(const QString&)>& report);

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
