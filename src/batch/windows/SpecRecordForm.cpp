/*
 * Builds the fixed-size dialog for one hand-written specification row and writes that row into the
 * chosen document. The constructor lays out the shared path controls and two tabs, one for the
 * nine columns and one for the loop heading, then takes the remembered document. OK checks the
 * file, copies the fields into Record with FillRecord and hands them to RunSpecWriting through
 * WriteRecordToWord. The event filter guards the quantity and weight edits and the parameter memo,
 * and done remembers or forgets the path on every close.
 */
#include "batch/windows/SpecRecordForm.h"
#include "batch/SpecDocument.h"
#include "batch/windows/SpecWindowSupport.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Messages.h"
#include "shell/Global.h"
#include "shell/NumericEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Puts a 16-pixel caption at (x, y) and the control 17 pixels below it, both children of parent,
// which owns them; only the control is named and returned.
template <typename Control>
Control* Add(QWidget* parent, const char* name, const QString& label, int x, int y, int w, int h) {
    auto* caption = new QLabel(label, parent);
    caption->setGeometry(x, y, w, 16);
    auto* control = new Control(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(x, y + 17, w, h);
    return control;
}

QPlainTextEdit* AddMemo(QWidget* parent, const char* name, const QString& label, int x, int y,
                        int w, int h) {
    auto* memo = Add<QPlainTextEdit>(parent, name, label, x, y, w, h);
    // Tab leaves the memo for the next field instead of typing a tab character.
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setTabChangesFocus(true);
    return memo;
}

// A memo's lines, as its text stands; an empty memo has none.
QStringList Lines(const QPlainTextEdit* memo) {
    const QString text = memo->toPlainText();
    // Without this check, splitting an empty text would give one empty line.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Each line followed by "\n", and one more "\n" between two lines.
QString SpacedLines(const QPlainTextEdit* memo) {
    QString out;
    const QStringList lines = Lines(memo);
    // For the lines "a" and "b": i = 0 gives "a\n", i = 1 adds "\n" then "b\n", so the result is
    // "a\n\nb\n"; an empty memo gives an empty string.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += QLatin1Char('\n');
        out += lines[i] + QLatin1Char('\n');
    }
    return out;
}

// An error box with a single OK; CheckSpecFile hands it to CheckSpecDocument as the report.
void FileMessage(const QString& text) {
    platform::ShowMessage(QStringLiteral("Сорвелан"), text, platform::MbOk,
                          platform::MsgIcon::Error);
}

} // namespace

TSpecRecordForm::TSpecRecordForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("SpecRecordForm"));
    setWindowTitle(QStringLiteral("Сохранить в спецификации"));
    setFont(QFont(QStringLiteral("Arial"), 8));
    setFixedSize(616, 475);

    // The path controls take the top 82 pixels across the same 600-pixel width as the tab widget
    // below them.
    const SpecPathControls path = AddSpecPathControls(
        this, 600, {"CheckBox_OpenDefault", "GroupBox_Path", "Edit_Path", "Button_Path"});
    CheckBox_OpenDefault = path.Check;
    GroupBox_Path = path.Group;
    Edit_Path = path.Edit;
    Button_Path = path.Browse;

    PageControl_Data = new QTabWidget(this);
    PageControl_Data->setObjectName(QStringLiteral("PageControl_Data"));
    PageControl_Data->setUsesScrollButtons(false); // tabs wrap rather than scroll
    PageControl_Data->setGeometry(8, 90, 600, 342);

    // The pages are made without a parent; addTab makes the tab widget their owner.
    TabSheet_SpecData = new QWidget;
    TabSheet_SpecData->setObjectName(QStringLiteral("TabSheet_SpecData"));
    QWidget* page = TabSheet_SpecData;
    Edit_Position = Add<QLineEdit>(page, "Edit_Position", QStringLiteral("Позиция"), 8, 6, 280, 23);
    Memo_Param = AddMemo(page, "Memo_Param", QStringLiteral("Техпараметр"), 8, 52, 280, 130);
    Edit_Mark = Add<QLineEdit>(page, "Edit_Mark", QStringLiteral("Марка"), 8, 206, 280, 23);
    Edit_Producer = Add<QLineEdit>(page, "Edit_Producer", QStringLiteral("Завод-изготовитель"), 8,
                                   252, 280, 23);
    Edit_Unit = Add<QLineEdit>(page, "Edit_Unit", QStringLiteral("Единица измерения"), 300, 6,
                               136, 23);
    Edit_Quantity = Add<QLineEdit>(page, "Edit_Quantity", QStringLiteral("Количество"), 446, 6,
                                   136, 23);
    Edit_Code = Add<QLineEdit>(page, "Edit_Code", QStringLiteral("Код оборудования"), 300, 52,
                               136, 23);
    Edit_Weight = Add<QLineEdit>(page, "Edit_Weight", QStringLiteral("Масса единицы, кг"), 446,
                                 52, 136, 23);
    Memo_Remark = AddMemo(page, "Memo_Remark", QStringLiteral("Примечание"), 300, 98, 282, 177);
    PageControl_Data->addTab(TabSheet_SpecData, QStringLiteral("Данные для спецификации"));
    // Tab runs down the left column (position, parameters, mark, producer), then through the right
    // column by rows: unit, quantity, code, weight, remark.
    setTabOrder(Edit_Position, Memo_Param);
    setTabOrder(Memo_Param, Edit_Mark);
    setTabOrder(Edit_Mark, Edit_Producer);
    setTabOrder(Edit_Producer, Edit_Unit);
    setTabOrder(Edit_Unit, Edit_Quantity);
    setTabOrder(Edit_Quantity, Edit_Code);
    setTabOrder(Edit_Code, Edit_Weight);
    setTabOrder(Edit_Weight, Memo_Remark);

    TabSheet_LoopData = new QWidget;
    TabSheet_LoopData->setObjectName(QStringLiteral("TabSheet_LoopData"));
    Edit_LoopPosition = Add<QLineEdit>(TabSheet_LoopData, "Edit_LoopPosition",
                                       QStringLiteral("Позиция"), 8, 6, 280, 23);
    Memo_LoopName = AddMemo(TabSheet_LoopData, "Memo_LoopName", QStringLiteral("Наименование"),
                            8, 52, 574, 130);
    PageControl_Data->addTab(TabSheet_LoopData, QStringLiteral("Описание контура"));
    setTabOrder(Edit_LoopPosition, Memo_LoopName);
    // The dialog opens on the specification tab.
    PageControl_Data->setCurrentIndex(0);

    Button1 = new QPushButton(QStringLiteral("Справка"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(8, 442, 84, 25);
    Button_Ok = new QPushButton(QStringLiteral("Оk"), this); // a Cyrillic О and a Latin k
    Button_Ok->setObjectName(QStringLiteral("Button_Ok"));
    Button_Ok->setGeometry(432, 442, 84, 25);
    Button_Cancel = new QPushButton(QStringLiteral("Выход"), this);
    Button_Cancel->setObjectName(QStringLiteral("Button_Cancel"));
    Button_Cancel->setGeometry(524, 442, 84, 25);

    // F1 anywhere in the dialog triggers the same help as the help button, as the action is added
    // to the dialog with a window-wide shortcut.
    AHelp = new QAction(this);
    AHelp->setObjectName(QStringLiteral("AHelp"));
    AHelp->setShortcut(QKeySequence(Qt::Key_F1));
    AHelp->setShortcutContext(Qt::WindowShortcut);
    addAction(AHelp);

    connect(Button_Path, &QPushButton::clicked, this, &TSpecRecordForm::Button_PathClick);
    connect(Button_Ok, &QPushButton::clicked, this, &TSpecRecordForm::Button_OkClick);
    // Cancel only rejects; done still runs FormClose, so the path is remembered or forgotten on
    // Cancel too.
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button1, &QPushButton::clicked, this, &TSpecRecordForm::Button1Click);
    connect(AHelp, &QAction::triggered, this, &TSpecRecordForm::AHelpExecute);
    // Key events of these three widgets pass through eventFilter before the widgets see them.
    for (QObject* watched : {static_cast<QObject*>(Edit_Quantity),
                             static_cast<QObject*>(Edit_Weight), static_cast<QObject*>(Memo_Param)})
        watched->installEventFilter(this);

    // Comes last, as it writes into Edit_Path and CheckBox_OpenDefault.
    TakeRememberedSpec(path, SpecPath);
}

TSpecRecordForm::TSpecRecordForm(QWidget* owner, const QString& mark, const QString& parameters,
                                 const QString& producer)
    : TSpecRecordForm(owner) {
    // The delegated constructor has built every widget before these fields are filled.
    Edit_Mark->setText(mark);
    Edit_Producer->setText(producer);
    Edit_Unit->setText(QStringLiteral("шт."));
    Edit_Quantity->setText(QStringLiteral("1"));
    // Empty pieces are dropped: "a\n\nb\n" becomes "a\nb".
    Memo_Param->setPlainText(
        parameters.split(QLatin1Char('\n'), Qt::SkipEmptyParts).join(QLatin1Char('\n')));
}

void TSpecRecordForm::Button_PathClick() {
    // Exceptions from browsing are shown by BrowseAndShowSpec, not passed on.
    BrowseAndShowSpec(ChooseFile, this, Edit_Path, SpecPath);
}

void TSpecRecordForm::FilterNumberKey(QChar& key, bool fraction) {
    const char16_t c = key.unicode();
    const bool passes = (c >= u'0' && c <= u'9') || c == 8 || (c >= 35 && c <= 40) || c == 46 ||
                        (fraction && key == DecimalSeparator());
    // 27 is the marker eventFilter looks for to swallow the key.
    if (!passes)
        key = QChar(27);
}

void TSpecRecordForm::CheckNumberText(QLineEdit* edit) {
    const QString text = edit->text();
    // An empty field is left alone rather than treated as a failed conversion.
    if (text.isEmpty())
        return;
    try {
        StrToFloat(text);
    } catch (const platform::EConvertError&) {
        // One character goes per key release: "12x" becomes "12", and the cursor is put back at
        // the end.
        edit->setText(text.left(text.size() - 1));
        edit->setCursorPosition(int(edit->text().size()));
    }
}

bool TSpecRecordForm::eventFilter(QObject* watched, QEvent* event) {
    // Only a bare Enter or Return is swallowed; with any modifier, and for every other event, the
    // memo gets the key.
    if (watched == Memo_Param) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                key->modifiers() == Qt::NoModifier)
                return true; // Enter starts no new line here
        }
        return QDialog::eventFilter(watched, event);
    }
    // The other watched objects are Edit_Quantity and Edit_Weight; only Edit_Weight accepts a
    // fraction.
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keys that carry no text pass through unfiltered.
        if (!key->text().isEmpty()) {
            QChar typed = key->text()[0];
            const bool fraction = edit == Edit_Weight;
            // When TypeNumberKey has dealt with the key, the event stops here; otherwise the
            // character filter decides.
            if (TypeNumberKey(edit, typed, fraction ? NumberField::Decimal : NumberField::Whole))
                return true;
            FilterNumberKey(typed, fraction);
            if (typed == QChar(27))
                return true;
        }
    } else if (edit && event->type() == QEvent::KeyRelease) {
        // On release the edit already holds the new text, so the conversion check sees it.
        CheckNumberText(edit);
    }
    return QDialog::eventFilter(watched, event);
}

bool TSpecRecordForm::CheckSpecFile() {
    if (SpecPath.isEmpty()) {
        FileMessage(QStringLiteral("Не указано имя файла спецификации!"));
        return false;
    }
    // The file's presence is tested first, so that a vanished document gets a message rather
    // than the layer's error.
    return CheckSpecDocument(SpecPath, FileMessage);
}

// Param keeps single line breaks, while the loop name and the remark get the blank-line spacing of
// SpacedLines.
void TSpecRecordForm::FillRecord() {
    Record = TRecord{};
    Record.LoopPosition = Edit_LoopPosition->text();
    Record.LoopName = SpacedLines(Memo_LoopName);
    Record.Position = Edit_Position->text();
    Record.Param = Lines(Memo_Param).join(QLatin1Char('\n'));
    Record.Mark = Edit_Mark->text();
    Record.Code = Edit_Code->text();
    Record.Producer = Edit_Producer->text();
    Record.Unit = Edit_Unit->text();
    Record.Quantity = Edit_Quantity->text();
    Record.Weight = Edit_Weight->text();
    Record.Remark = SpacedLines(Memo_Remark);
}

// The display keeps the hourglass and repaints during the run; AskOtherResultsFile is passed for a
// document that refuses the results.
void TSpecRecordForm::WriteRecordToWord() {
    DialogWriteDisplay display(this);
    RunSpecWriting(SpecPath, display, [&](SpecRowPlacer& placer) {
        // The nine texts are in column order; PlaceRecord, given the loop position and name, calls
        // back with the row in which WriteSpecRow9 puts them.
        const std::array<QString, 9> texts{Record.Position, Record.Param,    Record.Mark,
                                           Record.Code,     Record.Producer, Record.Unit,
                                           Record.Quantity, Record.Weight,   Record.Remark};
        placer.PlaceRecord(Record.LoopPosition, Record.LoopName,
                           [&](int row) { WriteSpecRow9(placer.Word(), texts, row); });
        display.Repaint();
    }, AskOtherResultsFile);
}

void TSpecRecordForm::Button_OkClick() {
    {
        HourglassCursor hourglass;
        RepaintWithMainWindow(this);
        try {
            if (CheckSpecFile()) {
                FillRecord();
                WriteRecordToWord();
                ShowSpecWritten();
            }
        } catch (...) {
            platform::ShowCurrentException();
        }
    }
    repaint();
}

void TSpecRecordForm::Button1Click() {
    int topic = HelpTopic::SpecRecord;
    ShowHelpTopic(topic);
}

// F1 does exactly what the help button does.
void TSpecRecordForm::AHelpExecute() { Button1Click(); }

void TSpecRecordForm::FormClose() {
    // An unticked box clears the remembered name, so a document remembered earlier is forgotten
    // too.
    SetSpecDocumentName(CheckBox_OpenDefault->isChecked() ? SpecPath : QString());
}

void TSpecRecordForm::done(int result) {
    // Accept, reject, Cancel and Escape all pass through here.
    FormClose();
    QDialog::done(result);
}
