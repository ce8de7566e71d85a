/*
 * Writes the rows of one instrument into a specification document, headed by a loop position and a
 * loop name. The constructor builds the shared path controls, then the loop fields, and takes the
 * remembered specification path. OK checks the document, the name and the position, collects the
 * instrument's rows for QuantityKind, writes them through RunSpecWriting and reports. Every way of
 * closing passes through done. done stores the path as remembered only while the check box is
 * ticked, and stores an empty name otherwise.
 */
#include "batch/windows/SaveToSpecForm.h"
#include "batch/windows/SpecInstrument.h"
#include "batch/windows/SpecWindowSupport.h"
#include "platform/core/Messages.h"
#include "shell/Global.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

using platform::ShowMessage;

namespace {

void InputMessage(const QString& text) { ShowMessage(QStringLiteral("Сорвелан"), text); }

} // namespace

TForm6::TForm6(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Сохранить в спецификации"));
    setFont(QFont(QStringLiteral("Arial"), 8));
    setFixedSize(524, 250);

    const SpecPathControls path =
        AddSpecPathControls(this, 508, {"CheckBox1", "GroupBox1", "Edit2", "Button4"});
    CheckBox1 = path.Check;
    GroupBox1 = path.Group;
    Edit2 = path.Edit;
    Button4 = path.Browse;

    GroupBox2 = new QGroupBox(QStringLiteral("Служебные сведения"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(8, 88, 508, 120);
    Label1 = new QLabel(QStringLiteral("Позиция контура:"), GroupBox2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 20, 150, 16);
    Edit1 = new QLineEdit(GroupBox2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(8, 38, 150, 23);
    Label2 = new QLabel(QStringLiteral("Наименование контура:"), GroupBox2);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(168, 20, 332, 16);
    RichEdit1 = new QPlainTextEdit(GroupBox2);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setGeometry(168, 38, 332, 72);

    Button1 = new QPushButton(QStringLiteral("ОК"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(340, 217, 84, 25);
    Button2 = new QPushButton(QStringLiteral("Выход"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(432, 217, 84, 25);

    connect(Button4, &QPushButton::clicked, this, &TForm6::Button4Click);
    connect(Button1, &QPushButton::clicked, this, &TForm6::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm6::Button2Click);

    // This runs last because it is given the finished path controls together with SpecPath.
    TakeRememberedSpec(path, SpecPath);
}

void TForm6::Button4Click() {
    BrowseAndShowSpec(ChooseFile, this, Edit2, SpecPath);
}

bool TForm6::CheckLoopPosition(const QString& designation) {
    static const char letters[] = {'T', 'P', 'L', 'F'};
    // A QuantityKind outside 1..4 gives a null letter, so any designation longer than one
    // character then fails the letter test.
    const QChar letter = QuantityKind >= 1 && QuantityKind <= 4
                             ? QLatin1Char(letters[QuantityKind - 1])
                             : QChar();
    const QString caption = QStringLiteral("Ошибка в обозначении позиции");
    bool passed = true;
    // Both tests always run, so a designation can raise two messages: with QuantityKind 2, "T101"
    // fails only the letter test, and "P" skips the letter test but fails the digit test.
    if (designation.size() > 1 && designation[0] != letter) {
        ShowMessage(caption,
                    QStringLiteral("Первая буква позиционного обозначения контура\n должна быть "
                                   "буквой ") +
                        letter);
        passed = false;
    }
    const bool digit = std::any_of(designation.begin(), designation.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    if (!digit) {
        ShowMessage(caption,
                    QStringLiteral("Позиционное обозначение контура\n не содержит ни одной цифры!"));
        passed = false;
    }
    return passed;
}

bool TForm6::CheckSpecInputs(const QString& loopPosition, const QString& loopName) {
    // The order decides which message is shown: the document first, then the name, then the
    // position. Each test stops at its first failure, except CheckLoopPosition.
    if (!CheckSpecDocument(SpecPath, InputMessage))
        return false;
    if (loopName.isEmpty()) {
        InputMessage(QStringLiteral("Не указано наименование контура!"));
        return false;
    }
    if (loopPosition.isEmpty()) {
        InputMessage(QStringLiteral("Не указана позиция контура!"));
        return false;
    }
    return CheckLoopPosition(loopPosition);
}

std::vector<SpecRecord> TForm6::CollectSpecRecords(const QString& loopPosition,
                                                   const QString& loopName) {
    SpecInstrument* instrument = nullptr;
    int taken = 0;
    // For example, QuantityKind 1 with the name "Печь", RangeMin "0" and RangeMax "600" gives the
    // heading "Печь 0...600 C".
    QString range = loopName + QLatin1Char(' ') + RangeMin + QStringLiteral("...") + RangeMax;
    switch (QuantityKind) {
    case 1:
        instrument = TemperatureInstrument;
        // The temperature model may give up to three rows, the sensor and its accessories; the
        // other kinds keep at most two.
        taken = 3;
        range += QStringLiteral(" C");
        break;
    case 2:
        instrument = PressureInstrument;
        taken = 2;
        range += QStringLiteral(" кПа");
        break;
    case 3:
        instrument = LevelInstrument;
        taken = 2;
        range += QStringLiteral(" м");
        break;
    case 4:
        instrument = FlowInstrument;
        taken = 2;
        range += RangeUnit;
        break;
    default: break;
    }
    std::vector<SpecRecord> records;
    // An unknown QuantityKind or an unset instrument of that kind gives no records; OK then
    // reports that there is nothing to write.
    if (!instrument)
        return records;
    std::array<FormattedSpecRecord, 3> rows;
    int count = 0;
    instrument->GetSpecRows(loopPosition, rows, count);
    // When the instrument gives fewer rows than the cap, only those are written.
    for (int i = 0; i < std::min(count, taken); ++i) {
        SpecRecord record;
        // Only the formatted part is assigned; the record's own fields stay as constructed unless
        // set just below for the first row.
        static_cast<FormattedSpecRecord&>(record) = rows[size_t(i)];
        if (i == 0) {
            record.LoopPosition = loopPosition;
            record.LoopName = range;
        }
        records.push_back(std::move(record));
    }
    return records;
}

void TForm6::WriteSpecRecordsToWord(const QString& path, const std::vector<SpecRecord>& records) {
    DialogWriteDisplay display(this);
    RunSpecWriting(path, display, [&](SpecRowPlacer& placer) {
        for (const SpecRecord& record : records) {
            placer.PlaceRecord(record);
            // The display is repainted after each record, so the dialog stays drawn during a long
            // write.
            display.Repaint();
        }
    }, AskOtherResultsFile);
}

void TForm6::Button1Click() {
    const QString loopPosition = Edit1->text();
    const QString loopName = RichEdit1->toPlainText();
    // The hourglass is held for the whole handler, including the early returns; the repaint draws
    // the dialog before the work starts.
    HourglassCursor hourglass;
    RepaintWithMainWindow(this);
    try {
        // A failed check returns with the dialog open, so the user can correct the input and press
        // OK again.
        if (!CheckSpecInputs(loopPosition, loopName))
            return;
        const std::vector<SpecRecord> records = CollectSpecRecords(loopPosition, loopName);
        if (records.empty()) {
            // Only rows written are reported as written.
            ShowMessage(QStringLiteral("Сорвелан"),
                        QStringLiteral("Нет данных для записи в спецификацию!"), platform::MbOk,
                        platform::MsgIcon::Warning);
            return;
        }
        WriteSpecRecordsToWord(SpecPath, records);
        ShowSpecWritten();
    } catch (...) {
        // Errors from the checks or the write are shown and the dialog stays open.
        platform::ShowCurrentException();
    }
}

void TForm6::Button2Click() { reject(); }

void TForm6::FormClose() { SetSpecDocumentName(CheckBox1->isChecked() ? SpecPath : QString()); }

// Accept, reject (Button2) and the window's close button all end here, so the remembered path is
// updated on every close.
void TForm6::done(int result) {
    FormClose();
    QDialog::done(result);
}
