/*
 * The temperature sensor search dialog. The constructor builds the requirement lists, the range
 * fields and the result area. A search reads the controls through Inputs, validates them, fills
 * the shared DialogRequirements, runs the model search with a progress label and lists the found
 * sensors. The results live in file-level globals (SelectedSensors, CurrentRequirements, Form2)
 * that the free functions RunDialogSearch and ShowDialogResults use, so Form2 must point at the
 * live dialog during a search. Result buttons unlock in steps: search, then choosing a line, then
 * the order code. Child windows go through ShowOver, which hides the dialog while they are open.
 */
#include "temperature/windows/DialogSearch.h"
#include "temperature/windows/AnalysisWindow.h"
#include "temperature/windows/Hourglass.h"
#include "temperature/windows/SearchLog.h"

#include "catalogue/TemperatureBase.h"
#include "platform/core/Messages.h"
#include "platform/core/StringList.h"
#include "platform/core/System.h"
#include "shell/Global.h"
#include "shell/NumericEdit.h"
#include "shell/Settings.h"
#include "shell/SettingsForm.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

// The requirements filled by each search; CurrentRequirements points here from the first search
// on.
TemperatureInputData DialogRequirements;
// Refreshed from RSettings before each fill when RSettings exists, otherwise the last values read
// are reused.
stTSettings DialogTSettings;
const TemperatureInputData* CurrentRequirements = nullptr;
// The found sensors in result order: list line k+1 is element k. Null before a search, after
// Cancel, on close and in the destructor.
std::unique_ptr<TemperatureModelSearch::SensorList> SelectedSensors;
// Set by the constructor and cleared by the destructor only while it still points at that dialog.
TForm2* Form2 = nullptr;

namespace {

template <class W> W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A chosen index of -1 leaves the list with nothing selected, which Choice reads as an empty
// string.
QComboBox* List(QWidget* parent, const char* name, const QStringList& items, int chosen = -1) {
    auto* combo = Named(new QComboBox(parent), name);
    combo->addItems(items);
    combo->setCurrentIndex(chosen);
    return combo;
}

// Both ends are included: Numbers(1, 6) gives "1" … "6".
QStringList Numbers(int from, int to) {
    QStringList texts;
    for (int n = from; n <= to; ++n)
        texts << QString::number(n);
    return texts;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    return Named(new QPushButton(caption, parent), name);
}

// A setpoint's contact: "НР" (id 0) or "НЗ" (id 1).
QGroupBox* ContactGroup(QWidget* parent, const char* name, const QString& caption,
                        QButtonGroup*& buttons) {
    // The button group is a child of the box, so it is freed with the box; ids 0 and 1 are what
    // Inputs tests.
    auto* group = Named(new QGroupBox(caption, parent), name);
    buttons = new QButtonGroup(group);
    auto* layout = new QHBoxLayout(group);
    int id = 0;
    for (const char16_t* text : {u"НР", u"НЗ"}) {
        auto* radio = new QRadioButton(QString::fromUtf16(text), group);
        buttons->addButton(radio, id++);
        layout->addWidget(radio);
    }
    // НР is checked from the start, so Inputs reports НР unless НЗ is picked.
    buttons->button(0)->setChecked(true);
    return group;
}

// An empty string stands for "nothing chosen", including lists built with index -1.
QString Choice(const QComboBox* combo) {
    return combo->currentIndex() < 0 ? QString() : combo->currentText();
}

// The key filter restricts typing to the given kind of number; the text itself is passed on
// unparsed.
QLineEdit* NumberEdit(QWidget* parent, const char* name, NumberField kind) {
    auto* edit = Named(new QLineEdit(parent), name);
    edit->setMaximumWidth(90);
    NumericKeyFilter::Install(edit, kind);
    return edit;
}

} // namespace

TForm2::TForm2(const TemperatureWindowServices& services, QWidget* owner)
    : QDialog(owner), Services(services) {
    // Set first, because RunDialogSearch and ShowDialogResults reach this dialog only through
    // Form2.
    Form2 = this;
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Выбор средства измерения температуры"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint);

    // Requirements.
    auto* requirements = new QGroupBox(QStringLiteral("Требования к средству измерения"), this);
    auto* grid = new QGridLayout(requirements);
    int row = 0;
    // Caption in column 0, control in column 1, and the shared row counter advances for the next
    // pair.
    const auto add = [&](const QString& caption, QWidget* control) {
        grid->addWidget(new QLabel(caption, requirements), row, 0);
        grid->addWidget(control, row++, 1);
    };
    ComboBox1 = List(requirements, "ComboBox1", {});
    add(QStringLiteral("Производитель"), ComboBox1);
    ComboBox2 = List(requirements, "ComboBox2",
                     {QStringLiteral("жидкость"), QStringLiteral("газ"), QStringLiteral("пар"),
                      QStringLiteral("сыпучая среда"), QStringLiteral("поверхность тв. тела")});
    add(QStringLiteral("Тип среды"), ComboBox2);
    ComboBox3 = List(requirements, "ComboBox3",
                     {QStringLiteral("аналоговый"), QStringLiteral("дискретный (1 уставка)"),
                      QStringLiteral("дискретный (2 уставки)"), QStringLiteral("местный")});
    add(QStringLiteral("Тип контроля"), ComboBox3);
    // Index 0 preselects "1" zone; ComboBox17 below likewise preselects one element.
    ComboBox19 = List(requirements, "ComboBox19", Numbers(1, 6), 0);
    add(QStringLiteral("Зон измерения"), ComboBox19);
    ComboBox17 = List(requirements, "ComboBox17", Numbers(1, 4), 0);
    add(QStringLiteral("Количество элементов"), ComboBox17);
    ComboBox6 = List(requirements, "ComboBox6",
                     {QStringLiteral("нейтральным"), QStringLiteral("слабоагрессивным"),
                      QStringLiteral("агрессивным")});
    add(QStringLiteral("Устойчивость к средам"), ComboBox6);
    ComboBox10 = List(requirements, "ComboBox10",
                      {QStringLiteral("без взрывозащиты"), QStringLiteral("Exi"),
                       QStringLiteral("Exd")});
    add(QStringLiteral("Вид взрывозащиты"), ComboBox10);
    ComboBox4 = List(requirements, "ComboBox4",
                     {QStringLiteral("IIA"), QStringLiteral("IIB"), QStringLiteral("IIC")});
    add(QStringLiteral("Категория смеси"), ComboBox4);
    QStringList classes;
    for (int n = 1; n <= 6; ++n)
        classes << QStringLiteral("T%1").arg(n);
    ComboBox13 = List(requirements, "ComboBox13", classes);
    add(QStringLiteral("Температурный класс"), ComboBox13);
    ComboBox7 = List(requirements, "ComboBox7",
                     {QStringLiteral("простая"), QStringLiteral("сложная")});
    add(QStringLiteral("Геометрия оборудования"), ComboBox7);
    // Index 1 preselects "нет" for local indication.
    ComboBox14 =
        List(requirements, "ComboBox14", {QStringLiteral("да"), QStringLiteral("нет")}, 1);
    add(QStringLiteral("Индикация по месту"), ComboBox14);
    RadioGroup3 = ContactGroup(requirements, "RadioGroup3",
                               QStringLiteral("Тип контакта уставки 1"), Contacts1);
    RadioGroup4 = ContactGroup(requirements, "RadioGroup4",
                               QStringLiteral("Тип контакта уставки 2"), Contacts2);
    auto* contacts = new QHBoxLayout;
    contacts->addWidget(RadioGroup3);
    contacts->addWidget(RadioGroup4);
    grid->addLayout(contacts, row++, 0, 1, 2);
    // Hidden at start but keeping their space, so ComboBox3Change can show them without the
    // fixed-size window changing.
    for (QGroupBox* group : {RadioGroup3, RadioGroup4}) {
        QSizePolicy policy = group->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        group->setSizePolicy(policy);
        group->hide();
    }

    // Control and operating parameters.
    auto* parameters = new QGroupBox(QStringLiteral("Параметры контроля и эксплуатации"), this);
    auto* pgrid = new QGridLayout(parameters);
    row = 0;
    // Each range takes two rows: the caption across four columns, then от/min/до/max with the unit
    // in column 4. The unit list is disabled, so its preset (C, or кПа for pressure) cannot be
    // changed.
    const auto range = [&](const QString& caption, QLineEdit* min, QLineEdit* max,
                            QComboBox* unit) {
        pgrid->addWidget(new QLabel(caption, parameters), row++, 0, 1, 4);
        pgrid->addWidget(new QLabel(QStringLiteral("от"), parameters), row, 0);
        pgrid->addWidget(min, row, 1);
        pgrid->addWidget(new QLabel(QStringLiteral("до"), parameters), row, 2);
        pgrid->addWidget(max, row, 3);
        unit->setEnabled(false);
        pgrid->addWidget(unit, row++, 4);
    };
    Edit1 = NumberEdit(parameters, "Edit1", NumberField::Whole);
    Edit2 = NumberEdit(parameters, "Edit2", NumberField::Whole);
    ComboBox8 = List(parameters, "ComboBox8", {QStringLiteral("C")}, 0);
    range(QStringLiteral("Диапазон измеряемых температур"), Edit1, Edit2, ComboBox8);
    Edit8 = NumberEdit(parameters, "Edit8", NumberField::Whole);
    Edit9 = NumberEdit(parameters, "Edit9", NumberField::Whole);
    ComboBox12 = List(parameters, "ComboBox12", {QStringLiteral("C")}, 0);
    range(QStringLiteral("Температура окружающей среды"), Edit8, Edit9, ComboBox12);
    Edit3 = NumberEdit(parameters, "Edit3", NumberField::Decimal);
    Edit4 = NumberEdit(parameters, "Edit4", NumberField::Decimal);
    ComboBox9 = List(parameters, "ComboBox9",
                     {QStringLiteral("Па"), QStringLiteral("кПа"), QStringLiteral("МПа")}, 1);
    range(QStringLiteral("Избыточное давление процесса"), Edit3, Edit4, ComboBox9);
    // No accuracy is preselected, so Choice gives an empty string until one is picked.
    ComboBox5 = List(parameters, "ComboBox5", AccuracyListTexts());
    pgrid->addWidget(new QLabel(QStringLiteral("Требуемая точность измерения, %"), parameters),
                     row, 0, 1, 4);
    pgrid->addWidget(ComboBox5, row++, 4);
    CheckBox2 = Named(
        new QCheckBox(
            QStringLiteral("Среда обладает особыми свойствами (налипающая, вязкая, пр.)"),
            parameters),
        "CheckBox2");
    pgrid->addWidget(CheckBox2, row++, 0, 1, 5);
    pgrid->setRowStretch(row, 1);

    // Results.
    auto* results = new QGroupBox(QStringLiteral("Результаты поиска"), this);
    auto* rlayout = new QVBoxLayout(results);
    ListBox1 = Named(new QListWidget(results), "ListBox1");
    ListBox1->setMinimumHeight(120);
    rlayout->addWidget(ListBox1);
    Edit13 = Named(new QLineEdit(results), "Edit13");
    Edit14 = Named(new QLineEdit(results), "Edit14");
    for (QLineEdit* edit : {Edit13, Edit14}) {
        edit->setReadOnly(true);
        rlayout->addWidget(edit);
    }
    auto* rbuttons = new QHBoxLayout;
    Button3 = Button(results, "Button3", QStringLiteral("Отмена"));
    Button8 = Button(results, "Button8", QStringLiteral("Сведения..."));
    Button2 = Button(results, "Button2", QStringLiteral("Код заказа"));
    Button9 = Button(results, "Button9", QStringLiteral("СО..."));
    Button7 = Button(results, "Button7", QStringLiteral("Подробно..."));
    // All result buttons start disabled; a search, choosing a line and reading the order code
    // enable them in turn.
    for (QPushButton* b : {Button3, Button8, Button2, Button9, Button7}) {
        b->setEnabled(false);
        rbuttons->addWidget(b);
    }
    rlayout->addLayout(rbuttons);

    // Below the groups.
    Button6 = Button(this, "Button6", QStringLiteral("Настройки..."));
    Label11 = Named(new QLabel(this), "Label11");
    // The progress label keeps its space while hidden, so showing it during a search does not
    // resize the window.
    QSizePolicy policy = Label11->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    Label11->setSizePolicy(policy);
    Label11->hide();
    Button4 = Button(this, "Button4", QStringLiteral("Поиск"));
    Button5 = Button(this, "Button5", QStringLiteral("Выход"));
    Button1 = Button(this, "Button1", QStringLiteral("Справка"));
    AHelp = Named(new QAction(this), "AHelp");
    // F1 opens help from any control of the dialog, not only when the dialog itself has focus.
    AHelp->setShortcut(QKeySequence(Qt::Key_F1));
    AHelp->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(AHelp);

    auto* top = new QHBoxLayout;
    top->addWidget(requirements);
    auto* right = new QVBoxLayout;
    right->addWidget(parameters);
    right->addWidget(results, 1);
    top->addLayout(right, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Button6);
    bottom->addWidget(Label11, 1);
    for (QPushButton* b : {Button4, Button5, Button1})
        bottom->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);
    // The window takes exactly the layout's size, which is why the hidden groups and label keep
    // their space.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ComboBox3, &QComboBox::currentIndexChanged, this, &TForm2::ComboBox3Change);
    connect(ComboBox10, &QComboBox::currentIndexChanged, this, &TForm2::ComboBox10Change);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TForm2::ListBox1DblClick);
    // Wraps a member handler in a lambda so every button is connected the same way.
    const auto command = [this](QPushButton* button, void (TForm2::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    command(Button4, &TForm2::Button4Click);
    command(Button3, &TForm2::Button3Click);
    command(Button2, &TForm2::Button2Click);
    command(Button7, &TForm2::Button7Click);
    command(Button8, &TForm2::Button8Click);
    command(Button9, &TForm2::Button9Click);
    command(Button6, &TForm2::Button6Click);
    command(Button5, &TForm2::Button5Click);
    command(Button1, &TForm2::Button1Click);
    connect(AHelp, &QAction::triggered, this, &TForm2::AHelpExecute);

    // The producers of the catalogue after "any".
    ComboBox1->addItem(QStringLiteral("*"));
    if (TemperatureBase) {
        platform::StringList producers;
        TemperatureBase->GetProducers(producers);
        ComboBox1->addItems(producers.ToStringList());
    }
    ComboBox1->setCurrentIndex(-1);
    // Shows at most 16 entries at once, fewer when the list is shorter.
    ComboBox1->setMaxVisibleItems(std::min(ComboBox1->count(), 16));

    // Button9 may be hidden here, before adjustSize measures the layout.
    FormCreate();
    adjustSize();
    // Centres the window on the primary screen's free area, if there is a screen.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// The sensor list is freed before Form2 is cleared; another dialog's Form2 is left untouched.
TForm2::~TForm2() {
    FreeSelectedSensors();
    if (Form2 == this)
        Form2 = nullptr;
}

void TForm2::FormCreate() {
    // Without a document writer no document can be written.
    if (!platform::IsServerAvailable(platform::OfficeServer::Document))
        Button9->hide();
}

// Runs on every show, including the re-show after ShowOver, so the contact groups always match the
// control type.
void TForm2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TForm2::FormShow() {
    ComboBox3Change();
}

// Index 0 (analogue) and 3 (local) have no setpoints, 1 has one and 2 has two. With nothing
// selected (-1) the groups stay as they are.
void TForm2::ComboBox3Change() {
    switch (ComboBox3->currentIndex()) {
    case 0:
    case 3:
        RadioGroup3->hide();
        RadioGroup4->hide();
        break;
    case 1:
        RadioGroup3->show();
        RadioGroup4->hide();
        break;
    case 2:
        RadioGroup3->show();
        RadioGroup4->show();
        break;
    default: break;
    }
}

// At index 0 and at -1 the gas group and temperature class are cleared. The lists are disabled
// only at 0 ("без взрывозащиты").
void TForm2::ComboBox10Change() {
    const int ex = ComboBox10->currentIndex();
    if (ex <= 0) {
        ComboBox4->setCurrentIndex(-1);
        ComboBox13->setCurrentIndex(-1);
    }
    ComboBox4->setEnabled(ex != 0);
    ComboBox13->setEnabled(ex != 0);
}

// The lists are passed as texts (empty when unset), aggressiveness and protection as indices (-1
// when unset), contacts by checked id, and the numeric fields as raw text for validation.
TemperatureDialogInputs TForm2::Inputs() const {
    TemperatureDialogInputs in;
    in.Producer = Choice(ComboBox1);
    in.Medium = Choice(ComboBox2);
    in.ControlType = Choice(ComboBox3);
    in.Zones = Choice(ComboBox19);
    in.SensingElements = Choice(ComboBox17);
    in.Aggressiveness = ComboBox6->currentIndex();
    in.ExProtection = ComboBox10->currentIndex();
    in.GasGroup = Choice(ComboBox4);
    in.TemperatureClass = Choice(ComboBox13);
    in.Geometry = Choice(ComboBox7);
    in.LocalIndication = Choice(ComboBox14);
    in.Contact1 = Contacts1->checkedId() == 1 ? QStringLiteral("НЗ") : QStringLiteral("НР");
    in.Contact2 = Contacts2->checkedId() == 1 ? QStringLiteral("НЗ") : QStringLiteral("НР");
    in.MinTemperature = Edit1->text();
    in.MaxTemperature = Edit2->text();
    in.MinAmbientTemperature = Edit8->text();
    in.MaxAmbientTemperature = Edit9->text();
    in.MinOverpressure = Edit3->text();
    in.MaxOverpressure = Edit4->text();
    in.Accuracy = Choice(ComboBox5);
    in.SpecialProperties = CheckBox2->isChecked();
    return in;
}

// Any exception from a command is shown to the user and stops there, so none reaches Qt's event
// handling.
void TForm2::Guarded(const std::function<void()>& command) {
    try {
        command();
    } catch (...) {
        platform::ShowCurrentException();
    }
}

// The destructor re-shows the dialog even when run throws, and the exception then goes on to
// Guarded.
void TForm2::ShowOver(const std::function<void()>& run) {
    struct ShowAgain {
        TForm2* form;
        ~ShowAgain() { form->show(); }
    } again{this};
    hide();
    run();
}

// Earlier results and the check log are dropped before validation, so a rejected request leaves no
// stale results. The hourglass scope ends before ShowDialogResults, which may open a message box.
void TForm2::Button4Click() {
    Guarded([this] {
        {
            Hourglass wait;
            CheckLog.clear();
            FreeSelectedSensors();
            if (!ValidateTemperatureRequest(*this))
                return;
            // A new empty list is made before the search; RunDialogSearch appends to it.
            SelectedSensors = std::make_unique<TemperatureModelSearch::SensorList>();
            CurrentRequirements = &DialogRequirements;
            FillTemperatureRequest(*this, DialogRequirements);
            try {
                RunDialogSearch();
            } catch (...) {
                // Hidden on both paths, whether the search ends normally or throws.
                Label11->hide();
                throw;
            }
            Label11->hide();
        }
        ShowDialogResults();
    });
}

// Returns to the state before a search: only Search enabled, no results, no chosen line, no order
// code.
void TForm2::Button3Click() {
    for (QPushButton* b : {Button3, Button8, Button2, Button7, Button9})
        b->setEnabled(false);
    Button4->setEnabled(true);
    FreeSelectedSensors();
    ListBox1->clear();
    Label11->hide();
    Edit13->clear();
    Edit14->clear();
    Edit14->setToolTip({});
}

// Acts only on a selected current item; a double click on empty space does nothing.
void TForm2::ListBox1DblClick() {
    if (QListWidgetItem* item = ListBox1->currentItem(); item && item->isSelected())
        ChooseLine(item->text());
}

// Choosing a different line drops the order code shown for the previous one; choosing the same
// line keeps it.
void TForm2::ChooseLine(const QString& line) {
    if (line != Edit13->text()) {
        Edit14->clear();
        Edit14->setToolTip({});
    }
    Edit13->setText(line);
    Button2->setEnabled(true);
    Button9->setEnabled(true);
}

// The number is read from the line text "k    name". For example "3    X" gives element 2. Null
// when there are no results or the number is outside 1 … size.
CTemperatureSensor* TForm2::ChosenSensor() const {
    const int n = ParseResultNumber(Edit13->text());
    if (!SelectedSensors || n < 1 || n > int(SelectedSensors->size()))
        return nullptr;
    return (*SelectedSensors)[n - 1].get();
}

// The old code is cleared first, so a failed or empty lookup never leaves a code that belongs to
// another sensor.
void TForm2::Button2Click() {
    Guarded([this] {
        Edit14->clear();
        Edit14->setToolTip({});
        QString code, comment;
        {
            Hourglass wait;
            CTemperatureSensor* sensor = ChosenSensor();
            if (!sensor)
                return;
            sensor->GetOrderingCode(code, comment);
        }
        // An empty code counts as missing order data, so Button7 and Button8 are not enabled by
        // this click.
        if (code.isEmpty()) {
            platform::ShowMessage(QStringLiteral("Сообщение"),
                                  QStringLiteral("Отсутствуют данные о карте заказа в базе"));
            return;
        }
        Edit14->setText(code);
        Edit14->setCursorPosition(0);
        Edit14->setToolTip(code);
        Button7->setEnabled(true);
        Button8->setEnabled(true);
    });
}

// Details use both the order comment and the specification description of the chosen sensor.
void TForm2::Button7Click() {
    Guarded([this] {
        QString code, comment, description;
        {
            Hourglass wait;
            CTemperatureSensor* sensor = ChosenSensor();
            if (!sensor)
                return;
            sensor->GetOrderingCode(code, comment);
            sensor->GetSpecDescription(description);
        }
        // The window frees itself when it closes.
        QPointer<TLCSFrm> window = LCSFrm = new TLCSFrm(this);
        window->OrderingComment = comment;
        window->SpecDescription = description;
        ShowOver([window] {
            if (window)
                window->exec();
        });
        LCSFrm = nullptr;
    });
}

// Lists the names of the found sensors in result order, so name i matches list line i+1.
void TForm2::Button8Click() {
    Guarded([this] {
        QStringList names;
        if (SelectedSensors) {
            for (const auto& sensor : *SelectedSensors)
                names << sensor->GetModelName();
        }
        // Choice mode: the window is made without an owner, and names must outlive exec because
        // SearchModels points at it.
        std::unique_ptr<TTAnalysisFrm> window;
        {
            Hourglass wait;
            window = std::make_unique<TTAnalysisFrm>(Services);
        }
        window->SearchModels = &names;
        ShowOver([&window] { window->exec(); });
        // The line of the model of that very name: a name may be part of another's.
        const QString chosen = window->ChosenModel;
        window.reset();
        // Names are compared whole, so with results "AB" and "A" a choice of "A" selects the
        // second line. An empty choice selects nothing.
        for (qsizetype i = 0; !chosen.isEmpty() && i < names.size(); ++i) {
            if (names[i] == chosen && i < ListBox1->count())
                ChooseLine(ListBox1->item(int(i))->text());
        }
    });
}

// Saving needs both a chosen sensor and the service; with either missing the click does nothing.
void TForm2::Button9Click() {
    Guarded([this] {
        CTemperatureSensor* sensor = ChosenSensor();
        Q_ASSERT(Services.SaveToSpecification);
        if (!sensor || !Services.SaveToSpecification)
            return;
        ShowOver([this, sensor] { Services.SaveToSpecification(*sensor, this); });
    });
}

void TForm2::Button6Click() {
    Guarded([this] {
        ShowOver([this] { TSettingsFrm::Execute(this); });
    });
}

void TForm2::Button5Click() {
    close();
}

void TForm2::Button1Click() {
    int topic = HelpTopic::TemperatureSearch;
    ShowHelpTopic(topic);
}

// After close the list can still show lines, but ChosenSensor returns null because the sensors are
// freed.
void TForm2::closeEvent(QCloseEvent* event) {
    FreeSelectedSensors();
    QDialog::closeEvent(event);
}

bool ValidateTemperatureRequest(const TForm2& form) {
    return ValidateTemperatureRequest(form.Inputs());
}

// The form's inputs are combined with the current settings into the requirements.
void FillTemperatureRequest(const TForm2& form, TemperatureInputData& requirements) {
    if (RSettings)
        RSettings->GetTSettings(DialogTSettings);
    FillTemperatureRequest(form.Inputs(), DialogTSettings, requirements);
}

// Runs the search and returns what it found, filling reports with its check messages and showing
// counts in the label.
TemperatureModelSearch::SensorList SearchWithProgress(TemperatureModelSearch& search,
                                                      const TemperatureInputData& requirements,
                                                      QStringList& reports, QLabel& label) {
    const qsizetype total = search.ModelNames().size();
    // Setting and painting the text after every model would cost more than checking it: the
    // label takes the counts of the moment at the first model, at most every 50 ms, and after
    // the last model, which is all that is ever seen of it.
    QElapsedTimer painted;
    painted.start();
    const auto progress = [&](std::int32_t tested, std::int32_t selected) {
        // Example with 200 models: tested 1 is painted; tested 2 at 10 ms is skipped; the first
        // call at 50 ms or later is painted; tested 200 is always painted.
        if (tested > 1 && painted.elapsed() < 50 && tested < total)
            return;
        label.setText(
            QStringLiteral("Проверено моделей: %1, выбрано: %2").arg(tested).arg(selected));
        label.setVisible(true);
        // repaint paints immediately rather than queueing, because the search does not return to
        // the event loop until it ends.
        label.repaint();
        painted.start();
    };
    return search.Run(requirements, &reports, progress);
}

// Does nothing without the base, the settings, a dialog or requirements. Found sensors are
// appended to SelectedSensors, which is created if it is null.
void RunDialogSearch() {
    if (!TemperatureBase || !RSettings || !Form2 || !CurrentRequirements)
        return;
    TemperatureModelSearch search(*TemperatureBase, *RSettings);
    TemperatureModelSearch::SensorList found =
        SearchWithProgress(search, *CurrentRequirements, Form2->CheckLog, *Form2->Label11);
    if (!SelectedSensors)
        SelectedSensors = std::make_unique<TemperatureModelSearch::SensorList>();
    for (auto& sensor : found)
        SelectedSensors->push_back(std::move(sensor));
}

// Each line is numbered from 1 with the prefix ChosenSensor parses back. With results, Search is
// locked until Cancel. With none, the user may open the check log.
void ShowDialogResults() {
    if (!Form2)
        return;
    TForm2& form = *Form2;
    const qsizetype count = SelectedSensors ? qsizetype(SelectedSensors->size()) : 0;
    for (qsizetype k = 0; k < count; ++k) {
        QString name;
        (*SelectedSensors)[k]->GetFullName(name);
        form.ListBox1->addItem(QString::number(k + 1) + QStringLiteral("    ") + name);
    }
    if (count > 0) {
        form.Button4->setEnabled(false);
        form.Button3->setEnabled(true);
        form.Button8->setEnabled(true);
        return;
    }
    if (platform::ShowMessage(QStringLiteral("Instruments"),
                              QStringLiteral("Для заданных условий не выбрано ни одной "
                                             "модели\nПоказать результаты проверки?"),
                              platform::MbOk | platform::MbCancel) != platform::MsgResult::Ok)
        return;
    // Deleted when its modal show returns, so that no hidden window is left behind.
    std::unique_ptr<TLogForm> log;
    {
        Hourglass wait;
        log = std::make_unique<TLogForm>(&form);
        LogForm = log.get();
        log->CheckLog = &form.CheckLog;
    }
    // Declared after log, so it is destroyed first and LogForm is cleared before the window is
    // deleted, also when exec throws.
    struct Forget {
        ~Forget() { LogForm = nullptr; }
    } forget;
    form.ShowOver([&log] { log->exec(); });
}

void FreeSelectedSensors() {
    SelectedSensors.reset();
}

void RunTemperatureDialog(const TemperatureWindowServices& services, QWidget* owner) {
    // Shown application-modal, not with exec: the dialog hides itself while its own windows are
    // shown, and hiding would end an exec.
    QPointer<TForm2> dialog = new TForm2(services, owner);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    QObject::connect(dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    dialog->show();
    loop.exec();
    delete dialog.data();
}
