#pragma once

#include "batch/windows/SpecWindowSupport.h"

#include <QDialog>
#include <QString>

class QAction;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

// "Сохранить в спецификации": one free row of the specification, all nine columns by hand,
// optionally headed by a loop-position and a loop-name row. The creator shows it modally and
// deletes it.
class TSpecRecordForm : public QDialog {
    Q_OBJECT
public:
    explicit TSpecRecordForm(QWidget* owner = nullptr);
    // Prefilled: the mark, the producer, "шт." and "1"; the parameter text cut at every "\n",
    // each non-empty piece one line.
    TSpecRecordForm(QWidget* owner, const QString& mark, const QString& parameters,
                    const QString& producer);

    struct TRecord {
        QString LoopPosition, LoopName;
        QString Position, Param, Mark, Code, Producer, Unit, Quantity, Weight, Remark;
    };

    QString SpecPath;
    // How browsing asks for the file; the creator may answer instead of the desktop's dialog.
    SpecFileChooser ChooseFile = ChooseSpecFileByDialog;
    TRecord Record;

    QCheckBox* CheckBox_OpenDefault;
    QGroupBox* GroupBox_Path;
    QLineEdit* Edit_Path;
    QPushButton* Button_Path;
    QTabWidget* PageControl_Data;
    QWidget* TabSheet_SpecData;
    QLineEdit* Edit_Position;
    QPlainTextEdit* Memo_Param;
    QLineEdit* Edit_Mark;
    QLineEdit* Edit_Producer;
    QLineEdit* Edit_Unit;
    QLineEdit* Edit_Quantity;
    QLineEdit* Edit_Code;
    QLineEdit* Edit_Weight;
    QPlainTextEdit* Memo_Remark;
    QWidget* TabSheet_LoopData;
    QLineEdit* Edit_LoopPosition;
    QPlainTextEdit* Memo_LoopName;
    QPushButton* Button_Ok;
    QPushButton* Button_Cancel;
    QPushButton* Button1;
    QAction* AHelp;

    void Button_PathClick();
    void Button_OkClick();
    void Button1Click();
    void AHelpExecute();
    void FormClose();

    // The key filter of the number fields: digits and the codes 8, 35-40 and 46 pass, and in a
    // fraction field the decimal separator; any other key becomes Escape (27).
    static void FilterNumberKey(QChar& key, bool fraction);
    // After a key release: a text that does not convert loses its last character.
    static void CheckNumberText(QLineEdit* edit);

    bool CheckSpecFile();
    void FillRecord();
    void WriteRecordToWord();

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
