/*
 * Builds the check rules of the four worksheets as plain data. Small factories (Never, Set, Whole,
 * Number, When) make each ColumnRule. NewSheet lays out the columns that every sheet shares, and
 * one function per sheet fills in that sheet's own columns and extra rules. RulesOfSheet builds
 * all four tables once, in a function-local static, and hands out pointers by sheet number.
 * ListedNumberText lets a set that writes fractions with a comma match a number cell read under
 * another decimal separator. Columns are numbered from 1 through SheetRules::Column.
 */
#include "batch/CheckerRules.h"

#include "platform/core/Numbers.h"

#include <initializer_list>
#include <utility>

namespace batch {
namespace {

// Wraps a null-terminated UTF-16 literal as a QString, so the rule tables can be written with u""
// literals.
QString T(const char16_t* text) {
    return QString::fromUtf16(text);
}

// Reserves room for the whole list first, then appends each literal in order, so a set keeps the
// order it was written in.
QStringList Texts(std::initializer_list<const char16_t*> texts) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const char16_t* t : texts)
        list.append(T(t));
    return list;
}

// Only Field is set. Test stays CellTest::None, so the engine logs the column under this name but
// never checks its text.
ColumnRule Never(const char16_t* field) {
    return {T(field)};
}

// An empty cell fails with message number empty, 15 by default; passing EmptyAccepted lets the
// cell stay empty instead.
ColumnRule Set(const char16_t* field, QStringList texts, int empty = 15) {
    ColumnRule r{T(field), CellTest::TextSet, std::move(texts)};
    r.EmptyMessage = empty;
    // ListsFractions turns true as soon as any text starts with a digit and holds a comma. For
    // example, "0,25" sets it, "1" does not, and "К, В" does not because it starts with a letter.
    // JudgedCellText re-reads a cell through ListedNumberText only when this flag is set.
    for (const QString& text : r.Texts)
        r.ListsFractions =
            r.ListsFractions || (!text.isEmpty() && text.front().isDigit() && text.contains(u','));
    return r;
}

// The value must be a whole number in [min, max], with both bounds included. An empty cell gets
// message number empty.
ColumnRule Whole(const char16_t* field, double min, double max, int empty = 15) {
    ColumnRule r{T(field), CellTest::WholeRange, {}, min, max};
    r.EmptyMessage = empty;
    return r;
}

// Like Whole, but the value may have a fraction.
ColumnRule Number(const char16_t* field, double min, double max, int empty = 15) {
    ColumnRule r{T(field), CellTest::NumberRange, {}, min, max};
    r.EmptyMessage = empty;
    return r;
}

// The rule's own test applies only while column holds one of texts. Otherwise WhenColumn stays 0
// and the rule applies to every row.
ColumnRule When(ColumnRule rule, int column, QStringList texts) {
    rule.WhenColumn = column;
    rule.WhenTexts = std::move(texts);
    return rule;
}

// The same three-text set is used for the aggressiveness column of all four sheets.
QStringList Aggressiveness() {
    return Texts({u"Н", u"С", u"А"});
}

// A sheet with the columns that every sheet has: position tag and loop name first, the
// indication and the two ambient temperatures before the producer, and the shared roles.
SheetRules NewSheet(int sheet, const char16_t* title, int columns, SharedRoles roles) {
    // LogIndex is sheet - 1, matching the order of RulesOfSheet's array. Every column starts as a
    // default ColumnRule (CellTest::None), so a column that no call below sets is never checked.
    // The last column is left for the sheet's producer set. For example, with 23 columns, columns
    // 20 to 22 are set here and column 23 is set by Temperature.
    SheetRules s{sheet, T(title), sheet - 1, std::vector<ColumnRule>(columns), roles};
    s.Column(1) = Never(u"Позиция");
    s.Column(2) = Never(u"Наименование контура");
    s.Column(columns - 3) = Set(u"Индикация по месту", Texts({u"ДА", u"НЕТ"}));
    s.Column(columns - 2) = Whole(u"Мин температура окр среды", -65, 100);
    s.Column(columns - 1) = Whole(u"Макс температура окр среды", -65, 100);
    // The contact columns are tested only when the control-type column holds the single discrete
    // text. Even then an empty contact passes (EmptyAccepted).
    const QStringList contacts = Texts({u"НР", u"НЗ"});
    const QStringList discrete = Texts({u"Д"});
    // Only the two protected texts switch on the mixture-category and temperature-class tests.
    // When the explosion-protection column holds the first text of its set, those two columns go
    // unchecked. An empty one fails with message 14, not 15.
    const QStringList isProtected = Texts({u"EXI", u"EXD"});
    s.Column(roles.ControlType) = Set(u"Тип контроля", Texts({u"А", u"Д", u"М"}));
    s.Column(roles.Contact1) =
        When(Set(u"Тип контакта 1", contacts, EmptyAccepted), roles.ControlType, discrete);
    s.Column(roles.Contact2) =
        When(Set(u"Тип контакта 2", contacts, EmptyAccepted), roles.ControlType, discrete);
    s.Column(roles.ExplosionProtection) = Set(u"Взрывозащита", Texts({u"Б/В", u"EXI", u"EXD"}));
    s.Column(roles.MixtureCategory) =
        When(Set(u"Категория смеси", Texts({u"IIA", u"IIB", u"IIC"}), 14),
             roles.ExplosionProtection, isProtected);
    s.Column(roles.TemperatureClass) =
        When(Set(u"Температурный класс", Texts({u"T1", u"T2", u"T3", u"T4", u"T5", u"T6"}), 14),
             roles.ExplosionProtection, isProtected);
    return s;
}

SheetRules Temperature() {
    // The shared roles occupy columns 13-15 and 17-19. Column 16 lists fractions, so its cells are
    // re-read with the comma where the run's separator differs.
    SheetRules s = NewSheet(1, u"Температура", 23, {13, 14, 15, 17, 18, 19});
    s.Column(3) = Set(u"Тип среды", Texts({u"Ж", u"Г", u"П", u"С", u"ПТ"}));
    s.Column(4) = Whole(u"Мин температура процесса", -297, 1500);
    s.Column(5) = Whole(u"Макс температура процесса", -297, 1500);
    s.Column(6) = Whole(u"Давление контролируемой среды", -101, 100000);
    s.Column(7) = Set(u"Свойства среды", Texts({u"О", u"Д"}));
    s.Column(8) = Set(u"Степень агрессивности", Aggressiveness());
    s.Column(9) = Whole(u"Монтажная длина", 0, 20000);
    s.Column(10) = Set(u"Геометрия оборудования", Texts({u"П", u"С"}));
    s.Column(11) = Set(u"Исполнение по зонам", Texts({u"О", u"М"}));
    s.Column(12) = Set(u"Количество ЧЭ", Texts({u"1", u"2"}));
    s.Column(16) = Set(u"Точность измерения",
                       Texts({u"0,1", u"0,2", u"0,25", u"0,5", u"1", u"1,5", u"2", u"2,5", u"5"}));
    // The last entry is the literal "*", which the producer cell must hold exactly to pass as a
    // producer.
    s.Column(23) = Set(u"Производитель", Texts({u"JUMO", u"ROSEMOUNT", u"WIKA", u"YOKOGAWA",
                                                u"МЕТРАН", u"ГУП ТЕПЛОКОНТРОЛЬ", u"ТЕСЕЙ", u"*"}));
    // The dialog search refuses such a range; the batch would search with it.
    s.OrderedPairs = {{4, 5}};
    return s;
}

SheetRules Pressure() {
    // The roles occupy columns 14-16 and 20-22. NewSheet fills columns 23-25, and column 26 takes
    // the producer set below.
    SheetRules s = NewSheet(2, u"Давление", 26, {14, 15, 16, 20, 21, 22});
    const QStringList working = Texts({u"П"});
    s.Column(3) = Set(u"Тип давления", Texts({u"И", u"А", u"Р", u"ИР", u"П"}));
    s.Column(4) = Set(u"Тип среды", Texts({u"Ж", u"Г", u"П"}));
    s.Column(5) = Set(u"Единицы измерения", Texts({u"Па", u"кПа", u"МПа"}));
    s.Column(6) = Number(u"Мин контролируемое давление", -101, 10000000000.0);
    s.Column(7) = Number(u"Макс контролируемое давление", -101, 10000000000.0);
    // Columns 8 and 9 are tested only when column 3 holds the one text in working. For any other
    // pressure type they go unchecked, even when empty.
    s.Column(8) = When(Number(u"Мин предельное рабочее давление", -101, 10000000000.0), 3, working);
    s.Column(9) =
        When(Number(u"Макс предельное рабочее давление", -101, 10000000000.0), 3, working);
    s.Column(10) = Whole(u"Мин температура процесса", -297, 1000);
    s.Column(11) = Whole(u"Макс температура процесса", -297, 1000);
    s.Column(12) = Set(u"Свойства среды", PropertyTexts16());
    s.Column(13) = Set(u"Степень агрессивности", Aggressiveness());
    s.Column(17) = Set(u"Тип монтажа", Texts({u"О", u"П", u"Т"}));
    s.Column(18) = Set(u"Расположение датчика", Texts({u"ВЫШЕ", u"НИЖЕ"}));
    s.Column(19) = Set(u"Точность измерения", Texts({u"0,075", u"0,1", u"0,15", u"0,2", u"0,25",
                                                     u"0,5", u"1", u"1,5", u"2", u"2,5", u"5"}));
    s.Column(26) = Set(u"Производитель",
                       Texts({u"*", u"JUMO", u"KROHNE", u"ROSEMOUNT", u"SIEMENS", u"YOKOGAWA",
                              u"WIKA", u"МАНОТОМЬ", u"МЕТРАН", u"МИДАУС", u"ТЕПЛОПРИБОР"}));
    // Column 5 picks the bounds for a second number test on columns 6 and 7. For example, with
    // unit "МПа" a value of 5000 passes the column's own range (-101 to 1e10) but fails the unit's
    // maximum of 1000. A unit outside these three adds no second test.
    s.UnitRanges = {5,
                    {6, 7},
                    {{T(u"Па"), -101300, 1000000000},
                     {T(u"кПа"), -101.3, 1000000},
                     {T(u"МПа"), -0.1013, 1000}}};
    return s;
}

SheetRules Level() {
    // The roles occupy columns 19-21 and 25-27, NewSheet fills columns 28-30, and column 31 takes
    // the producer.
    SheetRules s = NewSheet(3, u"Уровень", 31, {19, 20, 21, 25, 26, 27});
    const QStringList interface = Texts({u"Р"});
    s.Column(3) = Set(u"Параметр", Texts({u"У", u"Р"}));
    s.Column(4) = Set(u"Тип среды", Texts({u"Ж", u"С"}));
    s.Column(5) = Number(u"Мин уровень", 0, 100);
    s.Column(6) = Number(u"Макс уровень", 0, 100);
    s.Column(7) = Whole(u"Мин температура процесса", -297, 1000);
    s.Column(8) = Whole(u"Макс температура процесса", -297, 1000);
    s.Column(9) = Whole(u"Мин давление процесса", -101, 40000);
    s.Column(10) = Whole(u"Макс давление процесса", -101, 40000);
    s.Column(11) = Whole(u"Плотность среды", 200, 5000);
    // The lower-medium density and permittivity columns apply only when column 3 holds the one
    // text in interface. Their empty cells fail with messages 7 and 8 instead of 15.
    s.Column(12) = When(Whole(u"Плотность нижней среды", 200, 5000, 7), 3, interface);
    s.Column(13) = Number(u"Диэлектрическая проницаемость среды", 0, 100);
    s.Column(14) =
        When(Number(u"Диэлектрическая проницаемость нижней среды", 0, 100, 8), 3, interface);
    s.Column(15) = Number(u"Высота емкости", 0, 100);
    s.Column(16) = Set(u"Свойства среды", PropertyTexts16());
    s.Column(17) = Set(u"Степень агрессивности", Aggressiveness());
    s.Column(18) = Set(u"Характер поверхности", Texts({u"С", u"Д", u"Т"}));
    s.Column(22) = Set(u"Внутренние преграды", Texts({u"ЕСТЬ", u"НЕТ"}));
    s.Column(23) =
        Set(u"Тип монтажа", Texts({u"БОКОВОЙ", u"ВЕРХНИЙ", u"ДОННЫЙ", u"КАМЕРНЫЙ", u"НА ТРУБЕ"}));
    s.Column(24) = Set(u"Точность измерения", Texts({u"0,075", u"0,1", u"0,15", u"0,2", u"0,25",
                                                     u"0,5", u"1", u"1,5", u"2", u"2,5", u"5"}));
    s.Column(31) = Set(u"Производитель", Texts({u"*", u"JUMO", u"KROHNE", u"P+F", u"ROSEMOUNT",
                                                u"TMT", u"VALCOM", u"МЕТРАН", u"ТЕПЛОПРИБОР"}));
    return s;
}

SheetRules Flow() {
    // The roles occupy columns 23-25 and 27-29, NewSheet fills columns 30-32, and column 33 takes
    // the producer.
    SheetRules s = NewSheet(4, u"Расход", 33, {23, 24, 25, 27, 28, 29});
    const QStringList liquid = Texts({u"Ж"});
    const QStringList gas = Texts({u"Г"});
    s.Column(3) = Set(u"Тип расхода", Texts({u"О", u"М"}));
    s.Column(4) = Set(u"Тип среды", Texts({u"Ж", u"Г", u"П"}));
    s.Column(5) = Set(u"Единицы измерения", Texts({u"м3/ч", u"нм3/ч", u"кг/ч"}));
    s.Column(6) = Number(u"Мин расход", 0, 1000000);
    s.Column(7) = Number(u"Макс расход", 0, 1000000);
    s.Column(8) = Whole(u"Мин температура процесса", -297, 1000);
    s.Column(9) = Whole(u"Макс температура процесса", -297, 1000);
    s.Column(10) = Number(u"Мин давление процесса", 0, 1000000);
    s.Column(11) = Number(u"Макс давление процесса", 0, 1000000);
    s.Column(12) = Number(u"Плотность среды", 0, 5000);
    s.Column(13) = Number(u"Динамическая вязкость среды", 0, 1000);
    // Columns 14 and 15 depend on column 4 holding the liquid text, and columns 16 to 18 on the
    // gas text. Each gas column has its own empty-cell message (11, 12, 13).
    s.Column(14) = When(Number(u"Абс давление насыщ паров жидкости", 0, 1000), 4, liquid);
    s.Column(15) = When(Number(u"Электропроводность среды", 0, 1000), 4, liquid);
    s.Column(16) = When(Number(u"Z-фактор", 0, 10, 11), 4, gas);
    s.Column(17) = When(Number(u"Показатель адиабаты", 0, 10, 12), 4, gas);
    s.Column(18) = When(Whole(u"Влажность газа", 0, 100, 13), 4, gas);
    // The flow sheet takes the wider property list; the pressure and level sheets take
    // PropertyTexts16.
    s.Column(19) = Set(u"Свойства среды", PropertyTexts60());
    s.Column(20) = Set(u"Степень агрессивности", Aggressiveness());
    s.Column(21) = Whole(u"Ду трубопровода", 0, 10000);
    s.Column(22) = Number(u"Допустимая потеря давления", 0, 10000);
    s.Column(26) = Set(u"Точность измерения",
                       Texts({u"0,1", u"0,25", u"0,5", u"1", u"1,5", u"2", u"2,5", u"5"}));
    s.Column(33) = Set(u"Производитель",
                       Texts({u"*", u"KROHNE", u"ROSEMOUNT", u"YOKOGAWA", u"ВЗЛЕТ", u"МЕТРАН"}));
    // Units against medium (message 9) and flow type (10); at most one applies to a row.
    const auto rule = [](const char16_t* medium, const char16_t* flowType, const char16_t* unit,
                         int message) {
        // The rule always conditions on column 4 holding medium, and on column 3 holding flowType
        // when one is given. Column 5 must then hold unit. For example, rule(u"Ж", u"О", u"м3/ч",
        // 9) fails a liquid, type-О row whose unit is not "м3/ч" with message 9.
        RequiredTextRule r{{{4, T(medium)}}, 5, T(unit), message};
        if (flowType)
            r.When.emplace_back(3, T(flowType));
        return r;
    };
    // The "П" medium rule has no flow type, so it requires "кг/ч" whatever column 3 holds.
    s.OwnRules = {rule(u"Ж", u"О", u"м3/ч", 9), rule(u"Г", u"О", u"нм3/ч", 9),
                  rule(u"П", nullptr, u"кг/ч", 9), rule(u"Ж", u"М", u"кг/ч", 10),
                  rule(u"Г", u"М", u"кг/ч", 10)};
    return s;
}

} // namespace

// Built on the first call and kept for the program's lifetime, so callers may hold the reference.
// Initialising a function-local static is thread-safe in C++11 and later.
const QStringList& PropertyTexts16() {
    static const QStringList t =
        Texts({u"О", u"В", u"К", u"К, В", u"Н", u"Н, В", u"Н, К", u"Н, К, В", u"Т", u"Т, В",
               u"Т, К", u"Т, К, В", u"Т, Н", u"Т, Н, В", u"Т, Н, К", u"Т, Н, К, В"});
    return t;
}

// The same one-time static construction as PropertyTexts16, with the longer list used by the flow
// sheet.
const QStringList& PropertyTexts60() {
    // clang-format off
    static const QStringList t = Texts({
        u"О", u"А", u"В", u"В, А", u"С", u"С, А",
        u"С, В", u"С, В, А", u"К", u"К, А", u"К, В", u"К, В, А",
        u"К, С", u"К, С, А", u"К, С, В", u"К, С, В, А", u"Н", u"Н, А",
        u"Н, В", u"Н, В, А", u"Н, С", u"Н, С, А", u"Н, С, В", u"Н, К, В, А",
        u"Н, К, С", u"Н, К, С, А", u"Н, К, С, В", u"Н, К, С, В, А", u"Т", u"Т, А",
        u"Т, В", u"Т, В, А", u"Т, С", u"Т, С, А", u"Т, С, В", u"Т, С, В, А",
        u"Т, К", u"Т, К, А", u"Т, К, В", u"Т, К, В, А", u"Т, К, С", u"Т, К, С, А",
        u"Т, К, С, В", u"Т, К, С, В, А", u"Т, Н", u"Т, Н, А", u"Т, Н, В", u"Т, Н, В, А",
        u"Т, Н, С", u"Т, Н, С, А", u"Т, Н, С, В", u"Т, Н, С, В, А", u"Т, Н, К", u"Т, Н, К, А",
        u"Т, Н, К, В", u"Т, Н, К, В, А", u"Т, Н, К, С", u"Т, Н, К, С, А", u"Т, Н, К, С, В", u"Т, Н, К, С, В, А"});
    // clang-format on
    return t;
}

// The text is replaced only when all of these hold: the run's separator is not the comma, the text
// contains the run's separator, and the set lacks the text as read. The replacement must also
// differ from the text and be listed in the set. For example, under '.', a number cell 0.25 reads
// "0.25"; re-read with the comma it gives "0,25", which the set lists, so "0,25" is returned. A
// text cell typed "0.25" re-reads unchanged and keeps its own text.
QString ListedNumberText(CheckerWorksheet& cells, const ColumnRule& rule, int row, int column,
                         QString text) {
    const QChar listed = QLatin1Char(',');
    // Only a number with a fraction shows the separator; a text or a whole number reads the
    // same with either, and needs no second read.
    if (DecimalSeparator() != listed && text.contains(DecimalSeparator()) &&
        !rule.Texts.contains(text)) {
        QString asListed = cells.CellTextWithSeparator(row, column, listed);
        if (asListed != text && rule.Texts.contains(asListed))
            text = std::move(asListed);
    }
    return text;
}

// Sheets 1 to 4 map to array entries 0 to 3. Any other number gets nullptr before the array is
// indexed.
const SheetRules* RulesOfSheet(int sheet) {
    // The array is built once, on the first call. Its order must match the sheet numbers passed to
    // NewSheet.
    static const SheetRules sheets[] = {Temperature(), Pressure(), Level(), Flow()};
    if (sheet < 1 || sheet > 4)
        return nullptr;
    return &sheets[sheet - 1];
}

} // namespace batch
