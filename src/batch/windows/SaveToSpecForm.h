#pragma once

#include "batch/SpecDocument.h"
#include "batch/windows/SpecWindowSupport.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class SpecInstrument;

// "Сохранить в спецификации": writes the rows of one instrument model, below a loop-position and a
// loop-name heading, into a specification document. The creator sets QuantityKind, the instrument
// of that kind and the range texts, shows it modally and deletes it.
class TForm6 : public QDialog {
    Q_OBJECT
public:
    explicit TForm6(QWidget* owner = nullptr);

    QString SpecPath;
    // How browsing asks for the file; the creator may answer instead of the desktop's dialog.
    SpecFileChooser ChooseFile = ChooseSpecFileByDialog;
    int QuantityKind = 0; // 1 temperature, 2 pressure, 3 level, 4 flow
    // Only the one of QuantityKind is set and used; the dialog does not own it.
    SpecInstrument* TemperatureInstrument = nullptr;
    SpecInstrument* PressureInstrument = nullptr;
    SpecInstrument* LevelInstrument = nullptr;
    SpecInstrument* FlowInstrument = nullptr;
    QString RangeMin, RangeMax;
    QString RangeUnit; // flow only; follows RangeMax without a blank

    QCheckBox* CheckBox1;
    QGroupBox* GroupBox1;
    QLineEdit* Edit2;
    QPushButton* Button4;
    QGroupBox* GroupBox2;
    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label2;
    QPlainTextEdit* RichEdit1;
    QPushButton* Button1;
    QPushButton* Button2;

    void Button4Click();
    void Button1Click();
    void Button2Click();
    void FormClose();

    // The input checks, with their messages; false at the first failure.
    bool CheckSpecInputs(const QString& loopPosition, const QString& loopName);
    // The letter of the quantity first (when longer than one character) and a digit somewhere;
    // both tested, each failure with its message.
    bool CheckLoopPosition(const QString& designation);
    // The instrument's rows by QuantityKind; the first headed by the position and the loop name
    // with the range.
    std::vector<SpecRecord> CollectSpecRecords(const QString& loopPosition,
                                               const QString& loopName);
    void WriteSpecRecordsToWord(const QString& path, const std::vector<SpecRecord>& records);

protected:
    void done(int result) override;
};
