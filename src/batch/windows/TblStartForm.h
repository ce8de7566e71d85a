#pragma once

#include "batch/TemperatureBatch.h"
#include "batch/windows/TblCheckForm.h"
#include "batch/windows/WindowServices.h"

#include <QDialog>
#include <QString>
#include <functional>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The paths of the batch, kept for the whole run (a later dialog starts with them).
extern QString SourceTableName;
extern QString BatchSpecDocumentName;

// "Выбор средств измерения на основе таблицы исходных данных": the workbook and the optional
// specification of a batch search, and the driver of the batch (check, count, search, final
// question). Shown application-modal and freed when it closes; the check-result and settings
// dialogs take its place on screen while they are shown.
class TTblStartFrm : public QDialog, public CheckRequests {
    Q_OBJECT
public:
    explicit TTblStartFrm(const BatchWindowServices& services, QWidget* owner = nullptr);
    ~TTblStartFrm() override;

    // Creates the dialog and shows it application-modal.
    static TTblStartFrm* Execute(const BatchWindowServices& services, QWidget* owner);

    int PositionTotal = 0;
    int PositionsDone = 0;

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* Button3;
    QLabel* Label2;
    QLineEdit* Edit2;
    QPushButton* Button4;
    // In the specification's field while it names one: no specification is written after it.
    QAction* ClearSpec;
    QLabel* Label3;
    QComboBox* ComboBox1;
    QGroupBox* GroupBox2;
    QLabel* Label4;
    QLabel* Label5;
    QProgressBar* ProgressBar1;
    QPushButton* Button5;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button6;
    QAction* AHelp;

    void FormCreate();
    void IsWordInstalled();
    void Button1Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void ClearSpecClick();

    // The path checks, each failure with its message; both targets must be writable.
    bool CheckBatchPaths(const QString& sourcePath, const QString& specPath);
    // When the workbook passes and `passedWorkbook` is given, the workbook stays open there, with
    // the marks the check cleared, for the run to save with its codes. A sheet too large for the
    // run (or, `withSpecification`, for its specification) is refused before the check.
    bool CheckSourceTable(const QString& sourcePath, int mode,
                          ExcelInstance* passedWorkbook = nullptr, bool withSpecification = false);
    void ShowWordBusyLabel();
    void HideWordBusyLabel();

    // The two states of the dialog.
    void ShowProgressState();
    void ShowInputState();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowBatchSpec();

    const BatchWindowServices& services_;
    class Progress;
    std::unique_ptr<Progress> progress_;
    bool wordMissing_ = false;
};

// The global of the open batch dialog; null when none is open.
extern TTblStartFrm* TblStartFrm;
