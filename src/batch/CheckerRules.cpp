#include "batch/CheckerRules.h"

#include <initializer_list>

namespace batch {
namespace {

QString T(const char16_t* text) {
    return QString::fromUtf16(text);
}

QStringList Texts(std::initializer_list<const char16_t*> texts) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const char16_t* t : texts)
        list.append(T(t));
    return list;
}

ColumnRule Never(const char16_t* field) {
    return {T(field)};
}

ColumnRule Set(const char16_t* field, QStringList texts, int empty = 15) {
    ColumnRule r{T(field), CellTest::TextSet, std::move(texts)};
    r.EmptyMessage = empty;
    return r;
}

ColumnRule Whole(const char16_t* field, double min, double max, int empty = 15) {
    ColumnRule r{T(field), CellTest::WholeRange, {}, min, max};
    r.EmptyMessage = empty;
    return r;
}

ColumnRule Number(const char16_t* field, double min, double max, int empty = 15) {
    ColumnRule r{T(field), CellTest::NumberRange, {}, min, max};
    r.EmptyMessage = empty;
    return r;
}

ColumnRule When(ColumnRule rule, int column, QStringList texts) {
    rule.WhenColumn = column;
    rule.WhenTexts = std::move(texts);
    return rule;
}

// The columns the shared rules cover take the same codes on every sheet.
const QStringList& ControlTypes() {
    static const QStringList t = Texts({u"А", u"Д", u"М"});
    return t;
}
const QStringList& Contacts() {
    static const QStringList t = Texts({u"НР", u"НЗ"});
    return t;
}
const QStringList& Protections() {
    static const QStringList t = Texts({u"Б/В", u"EXI", u"EXD"});
    return t;
}
const QStringList& Protected() {
    static const QStringList t = Texts({u"EXI", u"EXD"});
    return t;
}
const QStringList& MixtureCategories() {
    static const QStringList t = Texts({u"IIA", u"IIB", u"IIC"});
    return t;
}
const QStringList& TemperatureClasses() {
    static const QStringList t = Texts({u"T1", u"T2", u"T3", u"T4", u"T5", u"T6"});
    return t;
}
const QStringList& Aggressiveness() {
    static const QStringList t = Texts({u"Н", u"С", u"А"});
    return t;
}
const QStringList& YesNo() {
    static const QStringList t = Texts({u"ДА", u"НЕТ"});
    return t;
}

// Control type, two contacts, explosion protection, mixture category, temperature class,
// starting at the control type's column; the protection column may sit further on.
void AddSharedColumns(std::vector<ColumnRule>& c, const SharedRoles& roles) {
    const auto at = [&](int column) -> ColumnRule& { return c[column - 1]; };
    at(roles.ControlType) = Set(u"Тип контроля", ControlTypes());
    const QStringList discrete = Texts({u"Д"});
    at(roles.Contact1) =
        When(Set(u"Тип контакта 1", Contacts(), EmptyAccepted), roles.ControlType, discrete);
    at(roles.Contact2) =
        When(Set(u"Тип контакта 2", Contacts(), EmptyAccepted), roles.ControlType, discrete);
    at(roles.ExplosionProtection) = Set(u"Взрывозащита", Protections());
    at(roles.MixtureCategory) = When(Set(u"Категория смеси", MixtureCategories(), 14),
                                     roles.ExplosionProtection, Protected());
    at(roles.TemperatureClass) = When(Set(u"Температурный класс", TemperatureClasses(), 14),
                                      roles.ExplosionProtection, Protected());
}

SheetRules Temperature() {
    SheetRules s{1, T(u"Температура"), 0, std::vector<ColumnRule>(23), {13, 14, 15, 17, 18, 19}};
    auto& c = s.Columns;
    c[0] = Never(u"Позиция");
    c[1] = Never(u"Наименование контура");
    c[2] = Set(u"Тип среды", Texts({u"Ж", u"Г", u"П", u"С", u"ПТ"}));
    c[3] = Whole(u"Мин температура процесса", -297, 1500);
    c[4] = Whole(u"Макс температура процесса", -297, 1500);
    c[5] = Whole(u"Давление контролируемой среды", -101, 100000);
    c[6] = Set(u"Свойства среды", Texts({u"О", u"Д"}));
    c[7] = Set(u"Степень агрессивности", Aggressiveness());
    c[8] = Whole(u"Монтажная длина", 0, 20000);
    c[9] = Set(u"Геометрия оборудования", Texts({u"П", u"С"}));
    c[10] = Set(u"Исполнение по зонам", Texts({u"О", u"М"}));
    c[11] = Set(u"Количество ЧЭ", Texts({u"1", u"2"}));
    c[15] = Set(u"Точность измерения",
                Texts({u"0,1", u"0,2", u"0,25", u"0,5", u"1", u"1,5", u"2", u"2,5", u"5"}));
    c[19] = Set(u"Индикация по месту", YesNo());
    c[20] = Whole(u"Мин температура окр среды", -65, 100);
    c[21] = Whole(u"Макс температура окр среды", -65, 100);
    c[22] = Set(u"Производитель", Texts({u"JUMO", u"ROSEMOUNT", u"WIKA", u"YOKOGAWA", u"МЕТРАН",
                                         u"ГУП ТЕПЛОКОНТРОЛЬ", u"ТЕСЕЙ", u"*"}));
    AddSharedColumns(c, s.Roles);
    return s;
}

SheetRules Pressure() {
    SheetRules s{2, T(u"Давление"), 1, std::vector<ColumnRule>(26), {14, 15, 16, 20, 21, 22}};
    auto& c = s.Columns;
    const QStringList working = Texts({u"П"});
    c[0] = Never(u"Позиция");
    c[1] = Never(u"Наименование контура");
    c[2] = Set(u"Тип давления", Texts({u"И", u"А", u"Р", u"ИР", u"П"}));
    c[3] = Set(u"Тип среды", Texts({u"Ж", u"Г", u"П"}));
    c[4] = Set(u"Единицы измерения", Texts({u"Па", u"кПа", u"МПа"}));
    c[5] = Number(u"Мин контролируемое давление", -101, 10000000000.0);
    c[6] = Number(u"Макс контролируемое давление", -101, 10000000000.0);
    c[7] = When(Number(u"Мин предельное рабочее давление", -101, 10000000000.0), 3, working);
    c[8] = When(Number(u"Макс предельное рабочее давление", -101, 10000000000.0), 3, working);
    c[9] = Whole(u"Мин температура процесса", -297, 1000);
    c[10] = Whole(u"Макс температура процесса", -297, 1000);
    c[11] = Set(u"Свойства среды", PropertyTexts16());
    c[12] = Set(u"Степень агрессивности", Aggressiveness());
    c[16] = Set(u"Тип монтажа", Texts({u"О", u"П", u"Т"}));
    c[17] = Set(u"Расположение датчика", Texts({u"ВЫШЕ", u"НИЖЕ"}));
    c[18] = Set(u"Точность измерения", Texts({u"0,075", u"0,1", u"0,15", u"0,2", u"0,25", u"0,5",
                                              u"1", u"1,5", u"2", u"2,5", u"5"}));
    c[22] = Set(u"Индикация по месту", YesNo());
    c[23] = Whole(u"Мин температура окр среды", -65, 100);
    c[24] = Whole(u"Макс температура окр среды", -65, 100);
    c[25] = Set(u"Производитель",
                Texts({u"*", u"JUMO", u"KROHNE", u"ROSEMOUNT", u"SIEMENS", u"YOKOGAWA", u"WIKA",
                       u"МАНОТОМЬ", u"МЕТРАН", u"МИДАУС", u"ТЕПЛОПРИБОР"}));
    AddSharedColumns(c, s.Roles);
    s.UnitRanges = {5,
                    {6, 7},
                    {{T(u"Па"), -101300, 1000000000},
                     {T(u"кПа"), -101.3, 1000000},
                     {T(u"МПа"), -0.1013, 1000}}};
    return s;
}

SheetRules Level() {
    SheetRules s{3, T(u"Уровень"), 2, std::vector<ColumnRule>(31), {19, 20, 21, 25, 26, 27}};
    auto& c = s.Columns;
    const QStringList interface = Texts({u"Р"});
    c[0] = Never(u"Позиция");
    c[1] = Never(u"Наименование контура");
    c[2] = Set(u"Параметр", Texts({u"У", u"Р"}));
    c[3] = Set(u"Тип среды", Texts({u"Ж", u"С"}));
    c[4] = Number(u"Мин уровень", 0, 100);
    c[5] = Number(u"Макс уровень", 0, 100);
    c[6] = Whole(u"Мин температура процесса", -297, 1000);
    c[7] = Whole(u"Макс температура процесса", -297, 1000);
    c[8] = Whole(u"Мин давление процесса", -101, 40000);
    c[9] = Whole(u"Макс давление процесса", -101, 40000);
    c[10] = Whole(u"Плотность среды", 200, 5000);
    c[11] = When(Whole(u"Плотность нижней среды", 200, 5000, 7), 3, interface);
    c[12] = Number(u"Диэлектрическая проницаемость среды", 0, 100);
    c[13] = When(Number(u"Диэлектрическая проницаемость нижней среды", 0, 100, 8), 3, interface);
    c[14] = Number(u"Высота емкости", 0, 100);
    c[15] = Set(u"Свойства среды", PropertyTexts16());
    c[16] = Set(u"Степень агрессивности", Aggressiveness());
    c[17] = Set(u"Характер поверхности", Texts({u"С", u"Д", u"Т"}));
    c[21] = Set(u"Внутренние преграды", Texts({u"ЕСТЬ", u"НЕТ"}));
    c[22] =
        Set(u"Тип монтажа", Texts({u"БОКОВОЙ", u"ВЕРХНИЙ", u"ДОННЫЙ", u"КАМЕРНЫЙ", u"НА ТРУБЕ"}));
    c[23] = Set(u"Точность измерения", Texts({u"0,075", u"0,1", u"0,15", u"0,2", u"0,25", u"0,5",
                                              u"1", u"1,5", u"2", u"2,5", u"5"}));
    c[27] = Set(u"Индикация по месту", YesNo());
    c[28] = Whole(u"Мин температура окр среды", -65, 100);
    c[29] = Whole(u"Макс температура окр среды", -65, 100);
    c[30] = Set(u"Производитель", Texts({u"*", u"JUMO", u"KROHNE", u"P+F", u"ROSEMOUNT", u"TMT",
                                         u"VALCOM", u"МЕТРАН", u"ТЕПЛОПРИБОР"}));
    AddSharedColumns(c, s.Roles);
    return s;
}

SheetRules Flow() {
    SheetRules s{4, T(u"Расход"), 3, std::vector<ColumnRule>(33), {23, 24, 25, 27, 28, 29}};
    auto& c = s.Columns;
    const QStringList liquid = Texts({u"Ж"});
    const QStringList gas = Texts({u"Г"});
    c[0] = Never(u"Позиция");
    c[1] = Never(u"Наименование контура");
    c[2] = Set(u"Тип расхода", Texts({u"О", u"М"}));
    c[3] = Set(u"Тип среды", Texts({u"Ж", u"Г", u"П"}));
    c[4] = Set(u"Единицы измерения", Texts({u"м3/ч", u"нм3/ч", u"кг/ч"}));
    c[5] = Number(u"Мин расход", 0, 1000000);
    c[6] = Number(u"Макс расход", 0, 1000000);
    c[7] = Whole(u"Мин температура процесса", -297, 1000);
    c[8] = Whole(u"Макс температура процесса", -297, 1000);
    c[9] = Number(u"Мин давление процесса", 0, 1000000);
    c[10] = Number(u"Макс давление процесса", 0, 1000000);
    c[11] = Number(u"Плотность среды", 0, 5000);
    c[12] = Number(u"Динамическая вязкость среды", 0, 1000);
    c[13] = When(Number(u"Абс давление насыщ паров жидкости", 0, 1000), 4, liquid);
    c[14] = When(Number(u"Электропроводность среды", 0, 1000), 4, liquid);
    c[15] = When(Number(u"Z-фактор", 0, 10, 11), 4, gas);
    c[16] = When(Number(u"Показатель адиабаты", 0, 10, 12), 4, gas);
    c[17] = When(Whole(u"Влажность газа", 0, 100, 13), 4, gas);
    c[18] = Set(u"Свойства среды", PropertyTexts60());
    c[19] = Set(u"Степень агрессивности", Aggressiveness());
    c[20] = Whole(u"Ду трубопровода", 0, 10000);
    c[21] = Number(u"Допустимая потеря давления", 0, 10000);
    c[25] = Set(u"Точность измерения",
                Texts({u"0,1", u"0,25", u"0,5", u"1", u"1,5", u"2", u"2,5", u"5"}));
    c[29] = Set(u"Индикация по месту", YesNo());
    c[30] = Whole(u"Мин температура окр среды", -65, 100);
    c[31] = Whole(u"Макс температура окр среды", -65, 100);
    c[32] = Set(u"Производитель",
                Texts({u"*", u"KROHNE", u"ROSEMOUNT", u"YOKOGAWA", u"ВЗЛЕТ", u"МЕТРАН"}));
    AddSharedColumns(c, s.Roles);
    // Units against medium (message 9) and flow type (10); at most one applies to a row.
    const auto rule = [](const char16_t* medium, const char16_t* flowType, const char16_t* unit,
                         int message) {
        RequiredTextRule r{{{4, T(medium)}}, 5, T(unit), message};
        if (flowType)
            r.When.emplace_back(3, T(flowType));
        return r;
    };
    s.OwnRules = {rule(u"Ж", u"О", u"м3/ч", 9), rule(u"Г", u"О", u"нм3/ч", 9),
                  rule(u"П", nullptr, u"кг/ч", 9), rule(u"Ж", u"М", u"кг/ч", 10),
                  rule(u"Г", u"М", u"кг/ч", 10)};
    return s;
}

} // namespace

const QStringList& PropertyTexts16() {
    static const QStringList t =
        Texts({u"О", u"В", u"К", u"К, В", u"Н", u"Н, В", u"Н, К", u"Н, К, В", u"Т", u"Т, В",
               u"Т, К", u"Т, К, В", u"Т, Н", u"Т, Н, В", u"Т, Н, К", u"Т, Н, К, В"});
    return t;
}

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

const SheetRules* RulesOfSheet(int sheet) {
    static const SheetRules sheets[] = {Temperature(), Pressure(), Level(), Flow()};
    if (sheet < 1 || sheet > 4)
        return nullptr;
    return &sheets[sheet - 1];
}

} // namespace batch
