#pragma once

#include "catalogue/BufferingProgress.h"

#include <QDialog>
#include <cstdint>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

// "Буферизация данных": loads the temperature models into memory (over the settings current
// when "Загрузка" is pressed), releases them, shows what was loaded and keeps the
// buffering-at-start flag. Reads the process-wide catalogue objects and settings. It frees itself
// when it closes, storing the buffered counts (0 and 0 unless the temperature models are
// buffered) and the check box.
//
// The main window opens it with TForm7::Execute(this).
class TForm7 : public QDialog, public catalogue::BufferingProgress {
    Q_OBJECT
public:
    explicit TForm7(QWidget* parent = nullptr);
    ~TForm7() override;
    // Creates the dialog into Form7 and shows it modally; Form7 is null again when it returns.
    static void Execute(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QProgressBar* ProgressBar1;
    QLabel* Label1;
    QGroupBox* GroupBox2;
    QProgressBar* ProgressBar2;
    QLabel* Label2;
    QCheckBox* CheckBox1;
    QPushButton* Button1; // "Загрузка"
    QPushButton* Button2; // "Выгрузка"
    QPushButton* Button3; // "Выход"
    QPushButton* Button4; // "Справка"
    QAction* AHelp;       // F1

    std::int32_t RowsDone = 0;
    std::int32_t RowsTotal = 0;
    std::int32_t BytesUsed = 0;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void AHelpExecute();

    // Every way of closing ends here (FormClose), once.
    void done(int result) override;

private:
    void FormCreate();
    void ShowState(bool buffered);
    void ShowLabels();
    void ShowRows(int percent) override;
    void ShowBytes(std::int32_t bytes) override;
    void ShowObjects(int percent) override;
    void RepaintNow();
    void FormClose();

    bool closed_ = false;
};

extern TForm7* Form7;

// The message of a failed buffering run (start-up or the dialog), naming the cause of the
// exception being handled; only to be called from within a handler.
void ShowBufferingError();
