#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// What the check-result dialog asks the batch dialog to do with the checked workbook.
struct CheckRequests {
    bool KeepErrorMarks = false;
    bool OpenSourceAfterCheck = false;
};

// The error report: UTF-8, CR LF after every line, empty logs left out, a rule after each log
// written.
QByteArray CheckReportBytes(const QString& sourcePath, const std::array<QString, 4>& logs,
                            const QString& date, const QString& time);
// The name the report is written under: ".txt" appended unless the name ends in it (any case).
QString CheckReportFileName(const QString& chosen);

// "Проверка исходных данных": the four check logs of a failed workbook check, and what to do
// next (report, keep the marks, open the workbook). OK hands the last two to `requests`.
class TTblCheckFrm : public QDialog {
    Q_OBJECT
public:
    TTblCheckFrm(QWidget* owner, CheckRequests& requests);
    ~TTblCheckFrm() override;

    // 0 temperature, 1 pressure, 2 level, 3 flow.
    std::array<QString, 4> Logs;
    QString SourcePath;

    QLineEdit* Edit1;
    QGroupBox* GroupBox2;
    QPlainTextEdit* RichEdit1;
    QGroupBox* GroupBox1;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;

    void FormShow();
    void Button1Click();
    void Button3Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    CheckRequests& requests_;
};

// The global of the open check-result dialog; null when none is shown.
extern TTblCheckFrm* TblCheckFrm;
