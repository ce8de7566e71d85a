#pragma once

#include "temperature/DialogRequest.h"
#include "temperature/TemperatureModelSearch.h"
#include "temperature/windows/WindowServices.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

class CTemperatureSensor;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Выбор средства измерения температуры": the user describes one measuring point, searches the
// catalogue's sensor models and works on the models found (ordering code, code details,
// catalogue information, specification). Shown modally by RunTemperatureDialog; freed on close.
// While a window it opened is shown, the dialog is hidden. The last one made is `Form2`.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(const TemperatureWindowServices& services, QWidget* owner = nullptr);
    ~TForm2() override;

    void FormCreate();
    void FormShow();
    void ComboBox3Change();
    void ComboBox10Change();
    void Button4Click();
    void Button3Click();
    void ListBox1DblClick();
    void Button2Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void Button6Click();
    void Button5Click();
    void Button1Click();
    void AHelpExecute() { Button1Click(); }

    // The controls' current values.
    TemperatureDialogInputs Inputs() const;

    QComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox19, *ComboBox17, *ComboBox6,
        *ComboBox10, *ComboBox4, *ComboBox13, *ComboBox7, *ComboBox14;
    QGroupBox *RadioGroup3, *RadioGroup4;
    QLineEdit *Edit1, *Edit2, *Edit8, *Edit9, *Edit3, *Edit4;
    QComboBox *ComboBox8, *ComboBox12, *ComboBox9, *ComboBox5;
    QCheckBox* CheckBox2;
    QListWidget* ListBox1;
    QLineEdit *Edit13, *Edit14;
    QPushButton *Button3, *Button8, *Button2, *Button9, *Button7;
    QPushButton* Button6;
    QLabel* Label11;
    QPushButton *Button4, *Button5, *Button1;
    QAction* AHelp;

    // Failure reports of the models the last search rejected, in test order.
    QStringList CheckLog;

    // Hides the dialog while `run` shows a window of its own modally; the dialog comes back
    // whatever the window returned, also after an error.
    void ShowOver(const std::function<void()>& run);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The chosen result line; a different line empties the code shown for the previous one.
    void ChooseLine(const QString& line);
    // The entry of the chosen line, or null when its number lies outside the results.
    CTemperatureSensor* ChosenSensor() const;
    // A command body: an exception ends it in the standard exception display.
    void Guarded(const std::function<void()>& command);

    const TemperatureWindowServices& Services;
    QButtonGroup *Contacts1, *Contacts2;
};

// The search's globals: the requirement the dialog fills, the defaults it last read, the record
// under test, the sensors found (owned; null when there is no result) and the one dialog.
extern TemperatureInputData DialogRequirements;
extern stTSettings DialogTSettings;
extern const TemperatureInputData* CurrentRequirements;
extern std::unique_ptr<TemperatureModelSearch::SensorList> SelectedSensors;
extern TForm2* Form2;

// The form's inputs checked, with their messages.
bool ValidateTemperatureRequest(const TForm2& form);
// Reads the temperature defaults afresh into DialogTSettings, then fills the requirement.
void FillTemperatureRequest(const TForm2& form, TemperatureInputData& requirements);
// Tests every model of TemperatureBase against CurrentRequirements; the found sensors go to
// SelectedSensors, the reports of the rejected ones to Form2's CheckLog.
void RunDialogSearch();
// The search with its progress shown on `label` ("Проверено моделей: k, выбрано: m").
TemperatureModelSearch::SensorList SearchWithProgress(TemperatureModelSearch& search,
                                                      const TemperatureInputData& requirements,
                                                      QStringList& reports, QLabel& label);
// Lists SelectedSensors, or offers the check log when it is empty.
void ShowDialogResults();
void FreeSelectedSensors();

// Makes the dialog and shows it application-modal until it is closed; the main window's
// "Температура..." command.
void RunTemperatureDialog(const TemperatureWindowServices& services, QWidget* owner);
