/*
 * Builds the labelled requirement lines that the refinement dialogs show for one temperature row
 * or one level row. Each function pairs its texts, position by position, with a fixed table of
 * label, unit and always flag. Lines then keeps the lines that are always shown or whose text is
 * present, and caps each text with Shown. For the level row, the minimum and maximum level texts
 * are first rewritten to three significant digits.
 */
#include "batch/RequirementLines.h"

#include "platform/core/Numbers.h"

namespace {

// The label and unit are static UTF-16 literals. When always is false, the line is dropped if its
// text is empty.
struct Line {
    const char16_t* label;
    const char16_t* unit;
    bool always;
};

// A cell may hold megabytes; the dialog's text view would take minutes to lay such a line out.
constexpr qsizetype kShownLength = 1000;

QString Shown(const QString& text) {
    if (text.size() <= kShownLength)
        return text;
    qsizetype cut = kShownLength;
    // If the 1000th unit is a high surrogate, the cut moves back one, so a surrogate pair is never
    // split. The result is then 999 units plus the ellipsis.
    if (text[cut - 1].isHighSurrogate())
        --cut;
    return text.left(cut) + u'…';
}

// N ties the texts to the table at compile time, and the output keeps the table's order.
template <std::size_t N>
QStringList Lines(const std::array<QString, N>& texts, const std::array<Line, N>& lines) {
    QStringList out;
    for (std::size_t n = 0; n < N; ++n)
        if (lines[n].always || !texts[n].isEmpty())
            out << QString::fromUtf16(lines[n].label) + Shown(texts[n]) +
                       QString::fromUtf16(lines[n].unit);
    return out;
}

QString ThreeDigits(const QString& text) {
    // With 'g' and precision 3, the text "12.345" gives 12.3 and "1234" gives 1.23e+03. The point
    // is then swapped for the run's DecimalSeparator.
    return QString::number(StrToFloat(text), 'g', 3).replace(u'.', DecimalSeparator());
}

} // namespace

QStringList TemperatureRequirementLines(const std::array<QString, 23>& texts) {
    // The table is built once, on the first call, and then reused.
    static const std::array<Line, 23> kLines{{
        {u"Позиция : ", u"", true},
        {u"Наименование контура : ", u"", true},
        {u"Тип среды : ", u"", true},
        {u"Минимальная измеряемая температура : ", u" град С", true},
        {u"Максимальная измеряемая температура : ", u" град С", true},
        {u"Максимальное избыточное давление процесса : ", u" кПа", true},
        {u"Особые свойства среды : ", u"", true},
        {u"Агрессивность среды : ", u"", true},
        {u"Монтажная длина : ", u" мм", true},
        {u"Геометрия оборудования : ", u"", true},
        {u"Исполнение по зонам : ", u"", true},
        {u"Количество чувствительных элементов : ", u"", true},
        {u"Тип контроля : ", u"", true},
        {u"Тип контакта уставки 1 : ", u"", false},
        {u"Тип контакта уставки 2 : ", u"", false},
        {u"Точность измерения : ", u"", true},
        {u"Вид взрывозащиты : ", u"", true},
        {u"Категория взрывоопасной смеси : ", u"", false},
        {u"Температурный класс : ", u"", false},
        {u"Индикация по месту : ", u"", true},
        {u"Минимальная температура окружающей среды : ", u" град С", true},
        {u"Максимальная температура окружающей среды : ", u" град С", true},
        {u"Производитель : ", u"", true},
    }};
    return Lines(texts, kLines);
}

QStringList LevelRequirementLines(const std::array<QString, 29>& texts) {
    static const std::array<Line, 29> kLines{{
        {u"Позиция : ", u"", true},
        {u"Наименование контура : ", u"", true},
        {u"Параметр : ", u"", true},
        {u"Тип среды : ", u"", true},
        {u"Минимальный уровень : ", u" м", true},
        {u"Максимальный уровень : ", u" м", true},
        {u"Минимальная температура процесса : ", u" град С", true},
        {u"Максимальная температура процесса : ", u" град С", true},
        {u"Минимальное давление процесса : ", u" кПа", true},
        {u"Максимальное давление процесса : ", u" кПа", true},
        {u"Плотность измеряемой среды : ", u" кг/м3", true},
        {u"Плотность нижней измеряемой среды : ", u" кг/м3", false},
        {u"Диэлектрическая проницаемость среды : ", u"", true},
        {u"Диэлектрическая проницаемость нижней измеряемой среды : ", u"", false},
        {u"Высота ёмкости : ", u" м", true},
        {u"Свойства среды : ", u"", true},
        {u"Агрессивность среды : ", u"", true},
        {u"Поверхность среды : ", u"", true},
        {u"Тип контроля : ", u"", true},
        {u"Тип контакта уставки 1 : ", u"", false},
        {u"Тип контакта уставки 2 : ", u"", false},
        {u"Внутренние преграды : ", u"", true},
        {u"Тип монтажа : ", u"", true},
        {u"Точность измерения : не хуже ", u"%", true},
        {u"Взрывозащита : ", u"", true},
        {u"Индикация по месту : ", u"", true},
        {u"Минимальная температура окружающей среды : ", u" град С", true},
        {u"Максимальная температура окружающей среды : ", u" град С", true},
        {u"Производитель : ", u"", true},
    }};
    // A copy is changed, so the caller's texts stay as they were. Both conversions run before
    // Lines, so a text that fails to convert raises before any line is built.
    std::array<QString, 29> shown = texts;
    shown[4] = ThreeDigits(texts[4]);
    shown[5] = ThreeDigits(texts[5]);
    return Lines(shown, kLines);
}
