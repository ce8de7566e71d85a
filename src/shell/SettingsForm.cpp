/*
 * Builds the modal search-settings dialog. Its tabs cover temperature, pressure, level and flow,
 * plus one tab for the file paths; the pressure, level and flow tabs are built but hidden.
 * FormCreate first fills the lists from the service base, then ShowBlocks copies each stored block
 * into a working copy and shows it. Numeric fields are filtered as keys are typed and
 * range-checked when they lose focus. Button1Click converts every control back into the copies and
 * gives the copies and the paths to RSettings only when all conversions succeed. Controls are
 * found by object name (Combo, Edit, Box), so the names created in Build*Tab and the numbers used
 * later must agree.
 */
#include "shell/SettingsForm.h"
#include "catalogue/FlowBase.h"
#include "catalogue/LevelBase.h"
#include "catalogue/PressureBase.h"
#include "catalogue/ServiceBase.h"
#include "catalogue/TemperatureBase.h"
#include "platform/gui/Chooser.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Messages.h"
#include "platform/core/Numbers.h"
#include "platform/core/StringList.h"
#include "shell/Global.h"
#include "shell/NumericEdit.h"
#include "shell/Settings.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

using namespace platform;

// Points to the open dialog. Execute sets it and the destructor clears it.
TSettingsFrm* SettingsFrm = nullptr;

namespace {

// Design-time items shared by all four sealing-surface lists. FillLists replaces them when the
// service base returns any names.
const QStringList kSurfaces = {
    "соединительный выступ", "выступ", "впадина", "шип", "паз", "под линзовую прокладку",
    "под овальную прокладку"};
// Shared by the four PN lists. Button1Click parses whichever text is selected with TextToFloat.
const QStringList kPNs = {"1",  "2,5", "6",   "10",  "16",  "25",  "40", "63",
                          "64", "100", "160", "200", "250", "320", "400"};
// Design-time items for the analog and discrete signal lists of the pressure and level tabs.
const QStringList kPressureSignals = {
    "4-20 мА", "4-20 мА + HART", "4-20 мА активный",     "4-20 мА активный + HART",
    "RS-485",  "Релейный СК",    "Релейный индуктивный", "Релейный токовый"};
// The order of these items is the index into LSensorLengths, and so the order of the five
// lsensorlength fields.
const QStringList kMountTypes = {"боковой", "верхний", "донный", "камерный", "на трубопроводе"};

// Each base thread gives two items, internal then external: "1 NPT" yields "1 NPT внутренняя" and
// "1 NPT наружная". Extra threads that exist in one form only are appended after the loop.
// BuildFlowTab then sorts the whole list.
QStringList FlowThreads() {
    QStringList items;
    for (const char* thread :
         {"1 1/2 NPT", "1 1/4 NPT", "1 3/4 NPT", "1 NPT",   "1/2 NPT", "1/4 NPT", "2 1/2 NPT",
          "2 1/4 NPT", "2 NPT",     "3/4 NPT",   "3/8 NPT", "G 1 1/2", "G 1 1/4", "G 1 3/4",
          "G 1",       "G 1/2",     "G 1/4",     "G 2 1/2", "G 2 1/4", "G 3/4",   "G 3/8"}) {
        items << QString::fromUtf8(thread) + QStringLiteral(" внутренняя")
              << QString::fromUtf8(thread) + QStringLiteral(" наружная");
    }
    items << "G 2 внутренняя"
          << "M 12x1,5 наружная"
          << "M 18x1,5 наружная"
          << "M 20x1,5 наружная"
          << "M 24x1,5 наружная"
          << "M 27x2 наружная"
          << "M 33x2 наружная"
          << "M 8x1 наружная"
          << "Rp 2 1/2 внутренняя"
          << "Rp 2 внутренняя"
          << "Rp 3/4 внутренняя"
          << "М 25х1,5 наружная";
    return items;
}

// A signed 32-bit whole number, as the fields and DN lists store it.
std::int32_t TextToInt(const QString& text) {
    bool ok = false;
    // Trimming lets " 120 " through. Empty text, a decimal such as "12,5" or a value outside the
    // int range fails and raises EConvertError quoting the original text.
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

// Whatever StrToFloat accepts or raises passes through unchanged; only the result is narrowed to
// float.
float TextToFloat(const QString& text) {
    return static_cast<float>(StrToFloat(text));
}

// The level accuracy is entered as a real number and kept whole, cut toward zero.
std::int32_t TextToTruncatedInt(const QString& text) {
    // "7.9" gives 7 and "-7.9" gives -7. The range test comes before the cast so the cast always
    // has a representable value, and an out-of-range value raises the same error as TextToInt.
    const double value = std::trunc(StrToFloat(text));
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return static_cast<std::int32_t>(value);
}

// Bold, word-wrapped label used for the two section headings on each quantity tab.
QLabel* Heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setWordWrap(true);
    return label;
}

// Sunken horizontal line drawn under each heading.
QFrame* Rule(QWidget* parent) {
    auto* rule = new QFrame(parent);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    return rule;
}

// One quantity tab: headings, the search boxes, labelled controls on the left, connection
// choices and group boxes on the right.
struct Page {
    // Owned by the tab widget, which deletes it along with the dialog.
    QWidget* page;
    QVBoxLayout* left;
    QGridLayout* fields;
    QVBoxLayout* right;
    // Next free row of the fields grid. Each Labelled call uses it and moves it on.
    int row = 0;

    // The page is added to the tabs at once, so tab indexes follow construction order: 0 is
    // temperature, then pressure, level, flow and files. The constructor's setTabVisible calls
    // rely on this order.
    Page(QTabWidget* tabs, const char* name, const QString& title, const QString& searchHeading,
         const QString& requirementsHeading)
        : page(new QWidget(tabs)) {
        page->setObjectName(QString::fromLatin1(name));
        tabs->addTab(page, title);
        auto* columns = new QHBoxLayout(page);
        left = new QVBoxLayout;
        right = new QVBoxLayout;
        // Stretch factors 3 and 2 give the left column three fifths of the width.
        columns->addLayout(left, 3);
        columns->addLayout(right, 2);
        left->addWidget(Heading(searchHeading, page));
        left->addWidget(Rule(page));
        searchBoxes = new QVBoxLayout;
        left->addLayout(searchBoxes);
        left->addWidget(Heading(requirementsHeading, page));
        left->addWidget(Rule(page));
        fields = new QGridLayout;
        left->addLayout(fields);
        // BuildLevelTab inserts groups at count() - 1 to land above this stretch. Widgets added
        // later with addWidget land below it.
        left->addStretch(1);
    }
    QVBoxLayout* searchBoxes;

    QCheckBox* Box(const char* name, const QString& caption, QLayout* into) {
        auto* box = new QCheckBox(caption, page);
        box->setObjectName(QString::fromLatin1(name));
        into->addWidget(box);
        return box;
    }
    // The cache box is created hidden but still exists, so ShowBlocks and Button1Click can find it
    // by name and read or set it.
    void SearchBoxes(const char* flexible, const char* cache) {
        Box(flexible, QStringLiteral("Применить алгоритм адаптивного поиска"), searchBoxes);
        Box(cache, QStringLiteral("Кэшировать данные для ускорения поиска"), searchBoxes)
            ->setVisible(false);
    }
    // Making the caption the control's buddy lets a mnemonic in the caption move focus to the
    // control.
    template <class W> W* Labelled(W* control, const QString& label) {
        auto* caption = new QLabel(label, page);
        caption->setBuddy(control);
        fields->addWidget(caption, row, 0);
        fields->addWidget(control, row, 1);
        ++row;
        return control;
    }
};

// Lists are read-only unless asked otherwise. Among the tabs built here, only the mounting-length
// list ComboBox25 is editable.
QComboBox* MakeList(QWidget* parent, const char* name, const QStringList& items,
                    bool editable = false) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(editable);
    // A typed number stays as typed: Qt's inline completion would turn "12" into the listed
    // "120" and take the digits after a refused mark into the completed text.
    if (editable)
        combo->setCompleter(nullptr);
    combo->addItems(items);
    // With this policy the width comes from 12 characters rather than the longest item, so long
    // thread names do not widen the tab.
    combo->setMinimumContentsLength(12);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return combo;
}

QLineEdit* MakeField(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// A row whose label is a null QString spans both columns. An empty but non-null label still
// occupies column 0.
QGroupBox* MakeGroup(QWidget* parent, const char* name, const QString& title,
                     const std::vector<std::pair<QString, QWidget*>>& rows) {
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(QString::fromLatin1(name));
    auto* grid = new QGridLayout(group);
    int row = 0;
    for (const auto& [label, control] : rows) {
        if (!label.isNull())
            grid->addWidget(new QLabel(label, group), row, 0);
        grid->addWidget(control, row, label.isNull() ? 0 : 1, 1, label.isNull() ? 2 : 1);
        ++row;
    }
    return group;
}

// Thread lists keep their items in the list's order of texts.
void SortItems(QComboBox* combo) {
    // Collects the current texts, sorts them with StringList::CompareText and reloads them. The
    // sort is stable, so equal texts keep their order.
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    std::stable_sort(items.begin(), items.end(), [](const QString& a, const QString& b) {
        return StringList::CompareText(a, b) < 0;
    });
    const QString current = combo->currentText();
    combo->clear();
    combo->addItems(items);
    // Restores the selected text. If that text is no longer among the items, findText gives -1 and
    // the list is left with nothing selected.
    combo->setCurrentIndex(combo->findText(current));
}

} // namespace

TSettingsFrm::TSettingsFrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SettingsFrm"));
    setWindowTitle(QStringLiteral("Настройки поиска"));
    setAttribute(Qt::WA_DeleteOnClose);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    setFont(font);
    // The size is fixed, so the layouts only place controls and never resize the window.
    setFixedSize(688, 453);

    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);
    // Built in this order so the tab indexes match the order Page relies on.
    BuildTemperatureTab();
    BuildPressureTab();
    BuildLevelTab();
    BuildFlowTab();
    BuildFilesTab();
    // Hides the pressure, level and flow tabs. Their controls still exist, so FillLists,
    // ShowBlocks and Button1Click fill and read them all the same.
    for (int tab : {1, 2, 3})
        PageControl1->setTabVisible(tab, false);
    PageControl1->setCurrentIndex(0);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto button = [this, buttons](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    Button1 = button("Button1", QStringLiteral("ОК"));
    Button2 = button("Button2", QStringLiteral("Отмена"));
    Button7 = button("Button7", QStringLiteral("Справка"));
    layout->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &TSettingsFrm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TSettingsFrm::Button2Click);
    connect(Button7, &QPushButton::clicked, this, &TSettingsFrm::AHelpExecute);
    auto* help = new QAction(this);
    help->setObjectName(QStringLiteral("AHelp"));
    help->setShortcut(QKeySequence(Qt::Key_F1));
    help->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(help, &QAction::triggered, this, &TSettingsFrm::AHelpExecute);
    addAction(help);

    // Changing the mount type shows that type's length in Edit4.
    connect(Combo(7), &QComboBox::currentIndexChanged, this, &TSettingsFrm::ComboBox7Change);
    // These are the same controls as in kRanges. The event filter filters their keys and checks
    // their ranges on focus loss.
    Combo(25)->installEventFilter(this);
    for (int number : {5, 6, 1, 3, 4, 10})
        Edit(number)->installEventFilter(this);

    // Must run last, because every lookup by name needs the child controls built above.
    FormCreate();
}

TSettingsFrm::~TSettingsFrm() {
    // Clears the global only while it still points here, so a newer dialog's pointer is left
    // alone.
    if (SettingsFrm == this)
        SettingsFrm = nullptr;
}

int TSettingsFrm::Execute(QWidget* owner) {
    // Each call builds a fresh dialog and replaces the global. The result is 1 from OK and 2 from
    // any way of cancelling, which goes through reject.
    SettingsFrm = new TSettingsFrm(owner);
    SettingsFrm->PageControl1->setCurrentIndex(0);
    // exec() frees the dialog before it returns, and the result comes with the return.
    return SettingsFrm->exec();
}

QComboBox* TSettingsFrm::Combo(int number) const {
    // A number with no matching control gives null, which callers dereference, so the numbers must
    // match the names given in Build*Tab. The same holds for Edit and Box.
    return findChild<QComboBox*>(QStringLiteral("ComboBox%1").arg(number));
}

QLineEdit* TSettingsFrm::Edit(int number) const {
    return findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(number));
}

QCheckBox* TSettingsFrm::Box(int number) const {
    return findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(number));
}

namespace {

// A radio group: the captions of its items in `columns` columns, the first chosen. The word an
// item shows and stores is its caption without a remark in brackets.
QGroupBox* MakeChoice(QWidget* parent, const char* name, const QString& title,
                      const QStringList& captions, int columns, QButtonGroup*& buttons,
                      QStringList& words) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    auto* grid = new QGridLayout(box);
    buttons = new QButtonGroup(box);
    // Rows are rounded up, and items fill column by column. With 6 captions in 2 columns there are
    // 3 rows, and item 4 goes to row 1, column 1.
    const int rows = int((captions.size() + columns - 1) / columns);
    for (int i = 0; i < captions.size(); ++i) {
        auto* radio = new QRadioButton(captions[i], box);
        radio->setObjectName(QString::fromLatin1(name) + QStringLiteral("Item%1").arg(i));
        // The button id equals the caption's index in words, which ShowChoice and ChoiceWord rely
        // on.
        buttons->addButton(radio, i);
        // "бесфланцевое (pancake)" becomes "бесфланцевое". A caption without " (" is kept whole.
        words << captions[i].section(QStringLiteral(" ("), 0, 0);
        grid->addWidget(radio, i % rows, i / rows);
    }
    // With the first item checked, a stored word that ShowChoice cannot find still leaves a choice
    // made.
    buttons->button(0)->setChecked(true);
    return box;
}

} // namespace

void TSettingsFrm::BuildTemperatureTab() {
    Page p(PageControl1, "TabSheet1", QStringLiteral("Температура"),
           QStringLiteral("Настройки поиска"),
           QStringLiteral("Настройки общих требований к средствам измерения "));
    QWidget* w = p.page;
    // CheckBox6 is the temperature flexible-search flag and CheckBox1 its cache flag, as
    // ShowBlocks and Button1Click use them.
    p.SearchBoxes("CheckBox6", "CheckBox1");
    p.Labelled(
        MakeList(w, "ComboBox20", {"интегральный", "удаленный полевой", "удаленный щитовой"}),
        QStringLiteral("Тип термодатчика"));
    p.Labelled(MakeList(w, "ComboBox17", {"с клеммной головкой", "с удлинительным кабелем"}),
               QStringLiteral("Тип выводной части"));
    p.Labelled(MakeList(w, "ComboBox21", {"прямая", "угловая", "прямая или угловая"}),
               QStringLiteral("Форма термодатчика"));
    p.Labelled(MakeList(w, "ComboBox22",
                        {"100П (385)", "100П (3910)", "100М (428)", "50П (385)", "50П (3910)",
                         "50М (428)", "ХК", "ХА"}),
               QStringLiteral("Тип НСХ"));
    p.Labelled(
        MakeList(w, "ComboBox18",
                 {"естественный", "4-20 мА пассивный", "4-20 мА пассивный + HART", "RS-485"}),
        QStringLiteral("Тип аналогового вых. сигнала"));
    p.Labelled(MakeList(w, "ComboBox24", {"релейный СК", "индуктивный релейный"}),
               QStringLiteral("Тип дискретного вых. сигнала"));
    p.Labelled(MakeList(w, "ComboBox23", {"двухпроводная", "трехпроводная", "четырехпроводная"}),
               QStringLiteral("Проводность сх. подключения"));
    // Editable so any length can be typed. The event filter restricts keys and checks the range
    // (0; 20 000] when focus leaves.
    p.Labelled(MakeList(w, "ComboBox25",
                        {"60", "80", "100", "120", "160", "200", "250", "320", "400", "500", "630",
                         "800", "1000", "1250", "1600", "2000", "2500", "3150"},
                        true),
               QStringLiteral("Монтажная длина, мм"));
    p.Labelled(MakeField(w, "Edit5"), QStringLiteral("Длина сигнального кабеля, мм"));
    // Added after the Page stretch, so this box sits at the foot of the left column.
    p.Box("CheckBox7", QStringLiteral("Комплектация защитной гильзой"), p.left);

    p.right->addWidget(
        MakeChoice(w, "RadioGroup5", QStringLiteral("Тип присоединения"),
                   {"фланцевое", "резьбовое", "вставное", "прижимное", "приварное", "панельное"}, 2,
                   Choices[5].buttons, Choices[5].words));
    p.right->addWidget(
        MakeGroup(w, "GroupBox7", QStringLiteral("Фланцевое присоединение"),
                  {{QStringLiteral("Уплотнение"), MakeList(w, "ComboBox12", kSurfaces)},
                   {QStringLiteral("PN"), MakeList(w, "ComboBox14", kPNs)},
                   {QStringLiteral("DN "), MakeList(w, "ComboBox15", {"20", "25", "40", "50"})}}));
    p.right->addWidget(MakeGroup(
        w, "GroupBox10", QStringLiteral("Резьбовое присоединение"),
        {{QStringLiteral("Тип резьбы:"),
          MakeList(w, "ComboBox19",
                   {"1 1/2-NPT наружная", "1/2-NPT наружная", "1-NPT наружная", "3/4-NPT наружная",
                    "G 3/4 наружная", "G1 1/2 наружная", "G1 наружная", "G1/2 наружная",
                    "M12x1,5 наружная", "M16x1,5 наружная", "M18x1,5 наружная", "M20x1,5 наружная",
                    "M24x1,5 наружная", "M27x2 наружная", "M33x2 наружная", "M8x1 наружная",
                    "R1 наружная", "R1/2 наружная", "R3/4 наружная"})}}));
    p.right->addWidget(MakeGroup(w, "GroupBox8", QStringLiteral("Напряжение питания"),
                                 {{QStringLiteral("Uпит. доп. источника "),
                                   MakeList(w, "ComboBox16", {"без доп. ИП", "=24В", "~220В"})}}));
    p.right->addStretch(1);
}

void TSettingsFrm::BuildPressureTab() {
    Page p(PageControl1, "TabSheet2", QStringLiteral("Давление"),
           QStringLiteral("Настройки поиска "),
           QStringLiteral("Настройки общих требования к средствам измерения"));
    QWidget* w = p.page;
    // CheckBox4 is the pressure flexible-search flag and CheckBox2 its cache flag.
    p.SearchBoxes("CheckBox4", "CheckBox2");
    p.Labelled(MakeList(w, "ComboBox13", kPressureSignals),
               QStringLiteral("Тип аналогового вых. сигнала"));
    p.Labelled(MakeList(w, "ComboBox34", kPressureSignals),
               QStringLiteral("Тип дискретного вых. сигнала"));
    p.Labelled(MakeField(w, "Edit6"), QStringLiteral("Длина капилляра мембраны, м"));
    // Choices[3] and Choices[4] hold the sensor and membrane connection of the pressure block.
    p.right->addWidget(MakeChoice(w, "RadioGroup3", QStringLiteral("Тип присоединения датчика"),
                                  {"фланцевое", "резьбовое"}, 1, Choices[3].buttons,
                                  Choices[3].words));
    p.right->addWidget(MakeChoice(w, "RadioGroup4", QStringLiteral("Тип присоединения мембраны"),
                                  {"фланцевое", "бесфланцевое (pancake)"}, 1, Choices[4].buttons,
                                  Choices[4].words));
    p.right->addWidget(
        MakeGroup(w, "GroupBox5", QStringLiteral("Фланцевое присоединение"),
                  {{QStringLiteral("Уплотнение"), MakeList(w, "ComboBox8", kSurfaces)},
                   {QStringLiteral("PN"), MakeList(w, "ComboBox9", kPNs)},
                   {QStringLiteral("DN"),
                    MakeList(w, "ComboBox10", {"25", "40", "50", "80", "100", "150", "200"})}}));
    p.right->addWidget(
        MakeGroup(w, "GroupBox6", QStringLiteral("Резьбовое присоединение"),
                  {{QStringLiteral("Тип резьбы:"),
                    MakeList(w, "ComboBox11",
                             {"1 1/2-NPT", "1/2-NPT", "1-NPT", "3/4-NPT", "G 1", "G 1 1/2", "G 1/2",
                              "G 3/4", "R 1", "R 1/2", "R 3/4", "М12х1,5", "М16х1,5", "М18х1,5",
                              "М20х1,5", "М24х1,5", "М27х2", "М33х2", "М8х1"})}}));
    p.right->addStretch(1);
}

void TSettingsFrm::BuildLevelTab() {
    Page p(PageControl1, "TabSheet3", QStringLiteral("Уровень"), QStringLiteral("Настройки поиска"),
           QStringLiteral("Настройки общих требований к средствам измерения "));
    QWidget* w = p.page;
    p.SearchBoxes("CheckBox5", "CheckBox3");
    p.Labelled(MakeList(w, "ComboBox6", kPressureSignals),
               QStringLiteral("Тип аналогового вых. сигнала"));
    p.Labelled(MakeList(w, "ComboBox35", kPressureSignals),
               QStringLiteral("Тип дискретного вых. сигнала"));
    p.Labelled(MakeField(w, "Edit3"), QStringLiteral("Абсолютная погрешность, мм"))
        ->setToolTip(QStringLiteral("Абсолютная погрешность дискретных уровнемеров, мм"));
    p.Labelled(MakeField(w, "Edit1"), QStringLiteral("Rmin от оси установки, м"))
        ->setToolTip(QStringLiteral("Минимальное расстояние от вертикали установки уровнемера до "
                                    "ближайшей вертикальной поверхности, м"));
    auto* lengths = new QGroupBox(QStringLiteral("Длина монтажной части (мм) для типа монтажа"), w);
    lengths->setObjectName(QStringLiteral("GroupBox4"));
    // Edit4 shows the length for whichever mount type is selected beside it in ComboBox7.
    auto* row = new QHBoxLayout(lengths);
    row->addWidget(MakeField(lengths, "Edit4"));
    row->addWidget(MakeList(lengths, "ComboBox7", kMountTypes));
    // Inserting at count() - 1 puts the group above the stretch added by Page rather than below
    // it.
    p.left->insertWidget(p.left->count() - 1, lengths);
    p.left->insertWidget(
        p.left->count() - 1,
        MakeGroup(w, "GroupBox3", QStringLiteral("Напряжение питания"),
                  {{QStringLiteral("Uпит. доп. источника "),
                    MakeList(w, "ComboBox5", {"без доп. ИП", "=24В", "=36В", "~110В", "~220В"})}}));
    // Choices[1] and Choices[2] hold the sensor and membrane connection of the level block.
    p.right->addWidget(MakeChoice(w, "RadioGroup1", QStringLiteral("Тип присоединения датчика"),
                                  {"фланцевое", "резьбовое"}, 1, Choices[1].buttons,
                                  Choices[1].words));
    p.right->addWidget(MakeChoice(w, "RadioGroup2", QStringLiteral("Тип присоединения мембраны"),
                                  {"фланцевое", "бесфланцевое (pancake)"}, 1, Choices[2].buttons,
                                  Choices[2].words));
    p.right->addWidget(MakeGroup(
        w, "GroupBox1", QStringLiteral("Фланцевое присоединение"),
        {{QStringLiteral("Уплотнение"), MakeList(w, "ComboBox1", kSurfaces)},
         {QStringLiteral("PN"), MakeList(w, "ComboBox2", kPNs)},
         {QStringLiteral("DN"),
          MakeList(w, "ComboBox3", {"25", "40", "50", "65", "80", "100", "150", "200"})}}));
    p.right->addWidget(MakeGroup(
        w, "GroupBox2", QStringLiteral("Резьбовое присоединение"),
        {{QStringLiteral("Тип резьбы:"),
          MakeList(w, "ComboBox4",
                   {"1 1/2 NPT", "1 1/4 NPT", "1 3/4 NPT", "1 NPT",   "1/2 NPT", "1/4 NPT",
                    "2 1/2 NPT", "2 1/4 NPT", "2 NPT",     "3/4 NPT", "3/8 NPT", "G 1",
                    "G 1 1/2",   "G 1 1/4",   "G 1 3/4",   "G 1/2",   "G 1/4",   "G 2",
                    "G 2 1/2",   "G 2 1/4",   "G 3/4",     "G 3/8",   "M12x1,5", "M18x1,5",
                    "M20x1,5",   "M24x1,5",   "M27x1,5",   "M27x2",   "M33x2",   "M48x2",
                    "M8x1",      "Rp 2",      "Rp 2 1/2",  "Rp 3/4",  "М25х1,5"})}}));
    p.right->addStretch(1);
}

void TSettingsFrm::BuildFlowTab() {
    Page p(PageControl1, "TabSheet4", QStringLiteral("Расход"), QStringLiteral("Настройки поиска"),
           QStringLiteral("Настройки общих требований к средствам измерения "));
    QWidget* w = p.page;
    p.SearchBoxes("CheckBox9", "CheckBox8");
    p.Labelled(MakeList(w, "ComboBox26",
                        {"интегрированный", "разнесенный полевой", "разнесенный щитовой"}),
               QStringLiteral("Тип расходомера"));
    p.Labelled(MakeList(w, "ComboBox32",
                        {"4-20 мА", "4-20 мА + HART", "4-20 мА активный", "4-20 мА активный + HART",
                         "RS-485"}),
               QStringLiteral("Тип аналогового вых. сигнала"));
    p.Labelled(
        MakeList(w, "ComboBox33", {"Релейный СК", "Релейный индуктивный", "Релейный токовый"}),
        QStringLiteral("Тип дискретного вых. сигнала"));
    p.Labelled(MakeField(w, "Edit10"), QStringLiteral("Длина сигнального кабеля, мм"));
    // Choices[6] holds the flow connection type, two columns of three.
    p.right->addWidget(
        MakeChoice(w, "RadioGroup6", QStringLiteral("Тип присоединения"),
                   {"фланцевое", "бесфланцевое", "резьбовое", "врезное", "накладное", "приварное"},
                   2, Choices[6].buttons, Choices[6].words));
    p.right->addWidget(
        MakeGroup(w, "GroupBox9", QStringLiteral("Фланцевое присоединение"),
                  {{QStringLiteral("Уплотнение"), MakeList(w, "ComboBox27", kSurfaces)},
                   {QStringLiteral("PN"), MakeList(w, "ComboBox28", kPNs)},
                   {QStringLiteral("DN "),
                    MakeList(w, "ComboBox29",
                             {"2,5", "4",    "6",    "10",   "15",   "20",   "25",   "32",  "40",
                              "50",  "65",   "80",   "100",  "125",  "150",  "175",  "200", "225",
                              "250", "300",  "350",  "400",  "450",  "500",  "600",  "700", "800",
                              "900", "1000", "1200", "1400", "1600", "1800", "2000", ""})}}));
    p.right->addWidget(
        MakeGroup(w, "GroupBox11", QStringLiteral("Резьбовое присоединение"),
                  {{QStringLiteral("Тип резьбы:"), MakeList(w, "ComboBox30", FlowThreads())}}));
    p.right->addWidget(MakeGroup(
        w, "GroupBox12", QStringLiteral("Напряжение питания"),
        {{QStringLiteral("Uпит. доп. источника "),
          MakeList(w, "ComboBox31", {"без доп. ИП", "=24 В", "=36 В", "~110 В", "~220 В"})}}));
    p.right->addStretch(1);
    // FlowThreads returns the items unsorted, so the design-time list is sorted here, as FillLists
    // sorts the lists it refills.
    SortItems(Combo(30));
}

void TSettingsFrm::BuildFilesTab() {
    auto* page = new QWidget(PageControl1);
    page->setObjectName(QStringLiteral("TabSheet5"));
    PageControl1->addTab(page, QStringLiteral("Файлы"));
    auto* grid = new QGridLayout(page);
    struct Row {
        const char* edit;
        const char* label;
        const char* button;
        void (TSettingsFrm::*browse)();
    };
    // Each row gives a label spanning both columns, then a read-only path field and its browse
    // button. ShowBlocks fills the fields and Button1Click hands them to RSettings.
    const Row rows[] = {
        {"Edit7", "База данных КИПиА:", "Button3", &TSettingsFrm::Button3Click},
        {"Edit11", "Каталог рисунков базы:", "Button6", &TSettingsFrm::Button6Click},
        {"Edit8", "Шаблон исходных данных:", "Button4", &TSettingsFrm::Button4Click},
        {"Edit9", "Шаблон заказной спецификации:", "Button5", &TSettingsFrm::Button5Click}};
    int row = 0;
    for (const Row& r : rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(r.label), page), row++, 0, 1, 2);
        QLineEdit* edit = MakeField(page, r.edit);
        // Read-only, so a path changes only through its chooser.
        edit->setReadOnly(true);
        grid->addWidget(edit, row, 0);
        auto* button = new QPushButton(QStringLiteral("Обзор..."), page);
        button->setObjectName(QString::fromLatin1(r.button));
        button->setAutoDefault(false);
        grid->addWidget(button, row++, 1);
        // The member pointer is copied into the lambda because the rows array and r are gone by
        // the time a button is clicked.
        const auto browse = r.browse;
        connect(button, &QPushButton::clicked, this, [this, browse] { (this->*browse)(); });
    }
    grid->setRowStretch(row, 1);
}

// --- Filling and showing ----------------------------------------------------------------------

void TSettingsFrm::SelectComboItem(QComboBox* combo, const QString& text) {
    // An exact, case-sensitive match. A stored value that is not listed is appended and selected,
    // so it is still shown and written back unchanged on OK. For example, a PN of "2,5" missing
    // from a list filled by the service base gets added.
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        combo->setCurrentIndex(index);
        return;
    }
    combo->addItem(text);
    combo->setCurrentIndex(combo->count() - 1);
}

void TSettingsFrm::CopyListToCombo(QComboBox* combo, const StringList& list) {
    // Clearing drops the current selection, so ShowBlocks has to run after FillLists to select the
    // stored values.
    combo->clear();
    combo->addItems(list.ToStringList());
}

void TSettingsFrm::FillLists() {
    // Without a service base, every list keeps its design-time items.
    if (!ServiceBase)
        return;
    StringList list;
    // Each step refills the list and copies it into the given combos only when the lookup found
    // something. An empty result keeps the design-time items.
    auto step = [this, &list](auto&& lookup, std::initializer_list<int> combos) {
        list.Clear();
        lookup();
        if (list.IsEmpty())
            return;
        for (int number : combos)
            CopyListToCombo(Combo(number), list);
    };
    CServiceBase& s = *ServiceBase;
    // The index passed to each lookup selects the quantity, matching the tab of the target combo:
    // 0 temperature (12), 1 pressure (8), 2 level (1), 3 flow (27).
    step([&] { s.GetSurfaceNames(list, 0); }, {12});
    step([&] { s.GetSurfaceNames(list, 1); }, {8});
    step([&] { s.GetSurfaceNames(list, 2); }, {1});
    step([&] { s.GetSurfaceNames(list, 3); }, {27});
    // One PN list serves all four tabs.
    step([&] { s.GetPNList(list); }, {14, 9, 2, 28});
    step([&] { s.GetDNList(list, 0); }, {15});
    step([&] { s.GetDNList(list, 1); }, {10});
    step([&] { s.GetDNList(list, 2); }, {3});
    step([&] { s.GetDNList(list, 3); }, {29});
    step([&] { s.GetThreads(list, 0); }, {19});
    step([&] { s.GetThreads(list, 1); }, {11});
    step([&] { s.GetThreads(list, 2); }, {4});
    step([&] { s.GetThreads(list, 3); }, {30});
    step([&] { s.GetPowerSources(list); }, {16, 5, 31});
    // Analog signals are handled outside step because only the temperature list, ComboBox18, gets
    // "естественный" appended. The others receive the list as returned.
    list.Clear();
    s.GetAnalogSignals(list);
    if (!list.IsEmpty()) {
        CopyListToCombo(Combo(18), list);
        Combo(18)->addItem(QStringLiteral("естественный"));
        for (int number : {32, 13, 6})
            CopyListToCombo(Combo(number), list);
    }
    step([&] { s.GetDiscreteSignals(list); }, {24, 33, 34, 35});
    // Thread lists from the service base are re-sorted with the same ordering as the flow
    // design-time list.
    for (int number : {19, 11, 4, 30})
        SortItems(Combo(number));
}

QString TSettingsFrm::FixedThreeDecimals(float value) {
    // First rounds to three significant digits. For example, 1.23456 becomes 1.23 and is shown as
    // "1.230", while 12345 becomes 12300 and is shown as "1.23E+04". The point is then replaced by
    // DecimalSeparator().
    const double rounded = QString::number(double(value), 'g', 3).toDouble();
    QString text = std::fabs(rounded) >= 1000 ? QString::number(rounded, 'E', 2)
                                              : QString::number(rounded, 'f', 3);
    return text.replace(QLatin1Char('.'), DecimalSeparator());
}

void TSettingsFrm::ShowChoice(const Choice& choice, const QString& word) {
    // A word that is not among the items leaves the current choice untouched.
    const qsizetype index = choice.words.indexOf(word);
    if (index >= 0)
        choice.buttons->button(int(index))->setChecked(true);
}

QString TSettingsFrm::ChoiceWord(const Choice& choice) const {
    // An unchecked group (id -1) reads as item 0, and the upper clamp keeps the index inside
    // words.
    const int index = std::max(choice.buttons->checkedId(), 0);
    return choice.words[std::min<qsizetype>(index, choice.words.size() - 1)];
}

void TSettingsFrm::FormCreate() {
    // A failure of the lists leaves their design-time items; the stored values are shown anyway,
    // so that confirming never writes anything but what the user sees.
    try {
        FillLists();
    } catch (...) {
        ShowCurrentException();
    }
    ShowBlocks();
}

void TSettingsFrm::ShowBlocks() {
    const auto number = [](std::int32_t n) { return QString::number(n); };
    // Without settings, the controls keep their design-time values and the working copies stay
    // default.
    if (!RSettings)
        return;
    // The whole block is copied first. Button1Click starts from these copies, so fields that have
    // no control keep their stored values.
    RSettings->GetTSettings(TWorking);
    const stTSettings& t = TWorking;
    Box(6)->setChecked(t.tflexible_search);
    Box(1)->setChecked(t.tcache);
    SelectComboItem(Combo(20), t.tsensor_type);
    SelectComboItem(Combo(17), t.tsensor_output_part);
    SelectComboItem(Combo(21), t.tsensor_form);
    SelectComboItem(Combo(22), t.tsensor_nsc);
    SelectComboItem(Combo(18), t.toutput_analog_signal);
    SelectComboItem(Combo(24), t.toutput_discrete_signal);
    SelectComboItem(Combo(23), t.tnum_of_wires);
    // Set as edit text rather than through SelectComboItem, so a length that is not listed is
    // shown without being added as an item.
    Combo(25)->setEditText(number(t.tmount_length));
    Edit(5)->setText(number(t.tcable_length));
    Box(7)->setChecked(t.tcomplete_pr_sleeve);
    ShowChoice(Choices[5], t.tconnection_type);
    SelectComboItem(Combo(12), t.tsurface_type);
    // PN is shown as short text so that it matches list items such as "16" or "2,5".
    SelectComboItem(Combo(14), FloatToShortStr(t.tPN));
    SelectComboItem(Combo(15), number(t.tDN));
    SelectComboItem(Combo(19), t.tconnection_thread);
    SelectComboItem(Combo(16), t.tpower_supply);

    RSettings->GetPSettings(PWorking);
    const stPSettings& p = PWorking;
    Box(4)->setChecked(p.pflexible_search);
    Box(2)->setChecked(p.pcache);
    SelectComboItem(Combo(13), p.poutput_analog_signal);
    SelectComboItem(Combo(34), p.poutput_discrete_signal);
    Edit(6)->setText(FloatToShortStr(p.ppermcapillary_length));
    ShowChoice(Choices[3], p.pconnection);
    ShowChoice(Choices[4], p.ppermcontype);
    SelectComboItem(Combo(8), p.psurfacetype);
    SelectComboItem(Combo(9), FloatToShortStr(p.pPN));
    SelectComboItem(Combo(10), number(p.pDN));
    SelectComboItem(Combo(11), p.pthread);

    RSettings->GetLSettings(LWorking);
    const stLSettings& l = LWorking;
    Box(5)->setChecked(l.lflexible_search);
    Box(3)->setChecked(l.lcache);
    SelectComboItem(Combo(6), l.loutput_analog_signal);
    SelectComboItem(Combo(35), l.loutput_discrete_signal);
    Edit(3)->setText(number(l.labsaccuracyd));
    Edit(1)->setText(FixedThreeDecimals(l.lx));
    // All five lengths are kept so that switching mount type can show each one, and each can be
    // edited in turn.
    LSensorLengths = {l.lsensorlengths, l.lsensorlengthu, l.lsensorlengthg, l.lsensorlengthc,
                      l.lsensorlengtht};
    SelectComboItem(Combo(7), l.lmount_type);
    // Called directly because SelectComboItem raises the change signal only when the index
    // actually changes. A stored type already at index 0 would otherwise leave Edit4 empty.
    ComboBox7Change();
    SelectComboItem(Combo(5), l.lpowervoltage);
    ShowChoice(Choices[1], l.lconnection);
    ShowChoice(Choices[2], l.lpermcontype);
    SelectComboItem(Combo(1), l.lsurfacetype);
    SelectComboItem(Combo(2), FloatToShortStr(l.lPN));
    SelectComboItem(Combo(3), number(l.lDN));
    SelectComboItem(Combo(4), l.lthread);

    RSettings->GetFSettings(FWorking);
    const stFSettings& f = FWorking;
    Box(9)->setChecked(f.fflexible_search);
    Box(8)->setChecked(f.fcache);
    SelectComboItem(Combo(26), f.fmeter_type);
    SelectComboItem(Combo(32), f.foutput_analog_signal);
    SelectComboItem(Combo(33), f.foutput_discrete_signal);
    Edit(10)->setText(number(f.fcable_length));
    ShowChoice(Choices[6], f.fconnection_type);
    SelectComboItem(Combo(27), f.fsurface_type);
    SelectComboItem(Combo(28), FloatToShortStr(f.fPN));
    SelectComboItem(Combo(29), number(f.fDN));
    SelectComboItem(Combo(30), f.fconnection_thread);
    SelectComboItem(Combo(31), f.fpower_supply);

    Edit(7)->setText(RSettings->GetBasePath());
    Edit(8)->setText(RSettings->GetInputTemplatePath());
    Edit(9)->setText(RSettings->GetSpecTemplatePath());
    Edit(11)->setText(RSettings->GetPicturesPath());

    // Models held in memory keep their kind's cache flag on.
    const std::pair<int, bool> cached[] = {{1, TemperatureBase && TemperatureBase->IsBuffered()},
                                           {2, PressureBase && PressureBase->IsBuffered()},
                                           {3, LevelBase && LevelBase->IsBuffered()},
                                           {8, FlowBase && FlowBase->IsBuffered()}};
    // A disabled box stays checked, and Button1Click still reads it, so confirming stores the
    // cache flag as on for buffered kinds.
    for (const auto& [box, buffered] : cached) {
        if (buffered) {
            Box(box)->setEnabled(false);
            Box(box)->setChecked(true);
        }
    }
}

void TSettingsFrm::ComboBox7Change() {
    // With no selection, or an appended unknown type past the five lengths, Edit4 keeps its
    // previous text.
    const int index = Combo(7)->currentIndex();
    if (index >= 0 && index < int(LSensorLengths.size()))
        Edit(4)->setText(QString::number(LSensorLengths[std::size_t(index)]));
}

// --- Confirming and cancelling ----------------------------------------------------------------

void TSettingsFrm::Button1Click() {
    // Fills fresh blocks from the working copies, so no working copy changes until every
    // conversion below has succeeded.
    const auto text = [this](int combo) { return Combo(combo)->currentText(); };
    try {
        stTSettings t = TWorking;
        t.tflexible_search = Box(6)->isChecked();
        t.tcache = Box(1)->isChecked();
        t.tsensor_type = text(20);
        t.tsensor_output_part = text(17);
        t.tsensor_form = text(21);
        t.tsensor_nsc = text(22);
        t.tnum_of_wires = text(23);
        t.toutput_analog_signal = text(18);
        t.toutput_discrete_signal = text(24);
        // Any conversion below may throw. The catch then shows the error and the dialog stays
        // open.
        t.tmount_length = TextToInt(text(25));
        t.tcable_length = TextToInt(Edit(5)->text());
        t.tcomplete_pr_sleeve = Box(7)->isChecked();
        t.tconnection_type = ChoiceWord(Choices[5]);
        t.tPN = TextToFloat(text(14));
        t.tDN = TextToInt(text(15));
        t.tsurface_type = text(12);
        // The DIN and GOST flange forms are derived again from the chosen surface and PN each
        // time.
        CRSettings::GetFlangeForms(t.tsurface_type, t.tPN, t.tdin_form, t.tgost_form);
        t.tconnection_thread = text(19);
        t.tpower_supply = text(16);

        stPSettings p = PWorking;
        p.pconnection = ChoiceWord(Choices[3]);
        p.ppermcontype = ChoiceWord(Choices[4]);
        p.pflexible_search = Box(4)->isChecked();
        p.pcache = Box(2)->isChecked();
        p.psurfacetype = text(8);
        p.pPN = TextToFloat(text(9));
        p.pDN = TextToInt(text(10));
        CRSettings::GetFlangeForms(p.psurfacetype, p.pPN, p.pdin_form, p.pgost_form);
        p.pthread = text(11);
        p.ppermcapillary_length = TextToFloat(Edit(6)->text());
        p.poutput_analog_signal = text(13);
        p.poutput_discrete_signal = text(34);

        stLSettings l = LWorking;
        l.lconnection = ChoiceWord(Choices[1]);
        l.lpermcontype = ChoiceWord(Choices[2]);
        l.lflexible_search = Box(5)->isChecked();
        l.lcache = Box(3)->isChecked();
        l.lsurfacetype = text(1);
        l.lPN = TextToFloat(text(2));
        l.lDN = TextToInt(text(3));
        CRSettings::GetFlangeForms(l.lsurfacetype, l.lPN, l.ldin_form, l.lgost_form);
        l.lthread = text(4);
        l.lpowervoltage = text(5);
        // The level minimum supply voltage is always set to 24 here, whatever the stored value
        // was.
        l.lminpowervoltage = 24;
        l.loutput_analog_signal = text(6);
        l.loutput_discrete_signal = text(35);
        l.lmount_type = text(7);
        l.lx = TextToFloat(Edit(1)->text());
        l.labsaccuracyd = TextToTruncatedInt(Edit(3)->text());
        // Lengths come from LSensorLengths rather than from Edit4's text. CheckLeftControl stores
        // Edit4 there each time it passes its range check.
        l.lsensorlengths = LSensorLengths[0];
        l.lsensorlengthu = LSensorLengths[1];
        l.lsensorlengthg = LSensorLengths[2];
        l.lsensorlengthc = LSensorLengths[3];
        l.lsensorlengtht = LSensorLengths[4];

        stFSettings f = FWorking;
        f.fflexible_search = Box(9)->isChecked();
        f.fcache = Box(8)->isChecked();
        f.fmeter_type = text(26);
        f.foutput_analog_signal = text(32);
        f.foutput_discrete_signal = text(33);
        f.fsurface_type = text(27);
        f.fPN = TextToFloat(text(28));
        f.fDN = TextToInt(text(29));
        f.fconnection_thread = text(30);
        f.fpower_supply = text(31);
        f.fconnection_type = ChoiceWord(Choices[6]);
        f.fcable_length = TextToInt(Edit(10)->text());
        CRSettings::GetFlangeForms(f.fsurface_type, f.fPN, f.fdin_form, f.fgost_form);

        // Assigned only after all four blocks converted, so a failure leaves the working copies as
        // shown.
        TWorking = t;
        PWorking = p;
        LWorking = l;
        FWorking = f;
    } catch (...) {
        // Every conversion comes before the store is touched: nothing is stored.
        ShowCurrentException();
        return;
    }
    // Paths are handed over first and the search blocks last.
    RSettings->SetBasePath(Edit(7)->text());
    RSettings->SetInputTemplatePath(Edit(8)->text());
    RSettings->SetSpecTemplatePath(Edit(9)->text());
    RSettings->SetPicturesPath(Edit(11)->text());
    RSettings->SetSearchSettings(&TWorking, &LWorking, &PWorking, &FWorking);
    // Execute returns this result through exec.
    ModalResult = 1;
    done(1);
}

void TSettingsFrm::Button2Click() {
    // Goes through reject so that cancelling by button, Escape or closing the window all give
    // result 2.
    reject();
}

void TSettingsFrm::reject() {
    ModalResult = 2;
    done(2);
}

void TSettingsFrm::AHelpExecute() {
    // Reached from the help button and from F1 anywhere in the dialog.
    int topic = HelpTopic::Settings;
    ShowHelpTopic(topic);
}

// --- Browsing ---------------------------------------------------------------------------------

void TSettingsFrm::Browse(QLineEdit* target, const QString& filter) {
    // The three file choosers share LastChosenFile, so each opens at the last file picked in this
    // dialog. A cancelled chooser leaves the field unchanged.
    ChooserRequest request;
    request.kind = ChooserRequest::OpenFile;
    request.filter = filter;
    request.preset = LastChosenFile;
    if (const std::optional<QString> chosen = Choose(request)) {
        LastChosenFile = *chosen;
        target->setText(*chosen);
    }
}

void TSettingsFrm::Button3Click() {
    Browse(Edit(7), QStringLiteral("Файлы MS Access (*.mdb *.mde)"));
}

void TSettingsFrm::Button4Click() {
    Browse(Edit(8), QStringLiteral("Файлы MS Excel (*.xlsx *.xls)"));
}

void TSettingsFrm::Button5Click() {
    Browse(Edit(9), QStringLiteral("Файлы MS Word (*.docx *.dotx *.doc *.dot)"));
}

void TSettingsFrm::Button6Click() {
    // The folder chooser neither uses nor updates LastChosenFile.
    ChooserRequest request;
    request.kind = ChooserRequest::Folder;
    request.title = QStringLiteral("Укажите каталог с рисунками");
    if (const std::optional<QString> chosen = Choose(request))
        Edit(11)->setText(*chosen);
}

// --- Numeric fields ---------------------------------------------------------------------------

void TSettingsFrm::FilterNumberKey(QChar& key) {
    // Digits, backspace (8) and '.' pass unchanged. Any other key becomes 27, which eventFilter
    // takes as a signal to swallow the key.
    const char16_t c = key.unicode();
    if (!((c >= u'0' && c <= u'9') || c == 8 || c == u'.'))
        key = QChar(27);
}

namespace {

// The lower bound of every rule is zero, exclusive, and maximum is inclusive. whole selects
// integer parsing instead of real parsing.
struct RangeRule {
    const char* control;
    bool whole;
    double maximum;
    const char* message;
};

// The control names must match the object names created in Build*Tab. They are the same controls
// the constructor filters.
const RangeRule kRanges[] = {
    {"ComboBox25", true, 20000,
     "Допустимые значения монтажной длины:\nцелые числа из диапазона (0; 20 000] мм"},
    {"Edit5", true, 100000,
     "Допустимые значения длины кабеля:\nцелые числа из диапазона (0; 100 000] мм"},
    {"Edit6", false, 100,
     "Допустимые значения длины капилляра:\nдействительные числа из диапазона (0; 100] м"},
    {"Edit3", false, 1000,
     "Допустимые значения абсолютной погрешности:\nдействительные числа из диапазона (0; 1000] мм"},
    {"Edit1", false, 100,
     "Допустимые значения расстояния от оси установки:\nдействительные числа из диапазона (0; "
     "100] м"},
    {"Edit4", true, 100000,
     "Допустимые значения длины монтажной части:\nцелые числа из диапазона (0; 100000] мм"},
    {"Edit10", true, 100000,
     "Допустимые значения длины сигнального кабеля:\nцелые числа из диапазона (0; 100000] мм"},
};

// An unknown name is treated as a whole-number field.
NumberField KindOfField(const QString& control) {
    for (const RangeRule& rule : kRanges)
        if (control == QLatin1String(rule.control))
            return rule.whole ? NumberField::Whole : NumberField::Decimal;
    return NumberField::Whole;
}

// Conversion errors give false rather than propagating. For example, "0" or "20001" fails for
// ComboBox25 and "20000" passes.
bool InRange(const RangeRule& rule, const QString& text) {
    try {
        if (rule.whole) {
            const std::int32_t n = TextToInt(text);
            return n > 0 && n <= rule.maximum;
        }
        const float x = TextToFloat(text);
        // Negative values fail, and FloatEqual with tolerance 0.0001 rules out zero and values it
        // counts as equal to zero, such as 0.00005. 100 still passes for Edit6.
        return x >= 0 && x <= rule.maximum && !FloatEqual(x, 0, 0.0001f);
    } catch (const EConvertError&) {
        return false;
    }
}

} // namespace

// Controls with no rule pass. A failing value shows the rule's message and puts focus back on the
// control.
bool TSettingsFrm::CheckLeftControl(QWidget* control) {
    const QString name = control->objectName();
    for (const RangeRule& rule : kRanges) {
        if (name != QLatin1String(rule.control))
            continue;
        auto* combo = qobject_cast<QComboBox*>(control);
        const QString text =
            combo ? combo->currentText() : static_cast<QLineEdit*>(control)->text();
        if (!InRange(rule, text)) {
            ShowMessage(QStringLiteral("Ошибка ввода данных"), QString::fromUtf8(rule.message));
            control->setFocus();
            return false;
        }
        // A valid Edit4 value is saved for the mount type currently selected, which is how Edit4
        // reaches Button1Click.
        if (name == QLatin1String("Edit4")) {
            const int index = Combo(7)->currentIndex();
            if (index >= 0 && index < int(LSensorLengths.size()))
                LSensorLengths[std::size_t(index)] = TextToInt(text);
        }
        return true;
    }
    return true;
}

bool TSettingsFrm::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // The mounting-length combo is filtered itself, not through a line edit, so it gets key and
    // focus checks but not the key-release check.
    const bool mount = widget && widget == Combo(25);
    auto* edit = qobject_cast<QLineEdit*>(widget);
    if (event->type() == QEvent::KeyPress && (mount || edit)) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (typed.size() == 1 && typed[0].isPrint()) {
            QChar c = typed[0];
            // A true result from TypeNumberKey means the key was fully handled and is swallowed.
            // Otherwise FilterNumberKey decides.
            if (TypeNumberKey(widget, c, KindOfField(widget->objectName())))
                return true;
            FilterNumberKey(c);
            if (c == QChar(27))
                return true;
        }
    } else if (event->type() == QEvent::KeyRelease && edit) {
        // Runs after each key release in a line edit, once the text has changed.
        CheckFloatEdit(edit);
    } else if (event->type() == QEvent::FocusOut && (mount || edit)) {
        // Only moving to another control of the dialog leaves a field: not the message box
        // taking the focus (the check gives it back), another window, the list of the mounting
        // lengths opening, nor the editable list passing its focus event on once more.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (!Checking && isVisible() && !widget->hasFocus() && reason != Qt::PopupFocusReason &&
            reason != Qt::ActiveWindowFocusReason) {
            // Checking stays set around the check, so a FocusOut raised while its message is open
            // is ignored.
            Checking = true;
            CheckLeftControl(widget);
            Checking = false;
        }
    }
    // Every event not swallowed above goes on to the dialog's normal handling.
    return QDialog::eventFilter(watched, event);
}
