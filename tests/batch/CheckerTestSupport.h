/*
 * Gives the checker tests readable QString output in failure messages, a fixed table of the
 * eighteen check messages they expect, and a guard for the run-wide decimal separator. gtest finds
 * the PrintTo overload by argument type, so a failed comparison of two QStrings shows both texts
 * in quotes instead of raw bytes. The message table is built once and handed out by reference.
 * SeparatorScope saves the current separator when it is built, sets the test's one, and puts the
 * saved one back when it is destroyed, so a test's choice cannot leak into later tests.
 */
#pragma once

#include "platform/core/Numbers.h"

#include <QChar>
#include <QString>
#include <array>
#include <optional>
#include <ostream>

// Readable QString values in the checker tests' failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace testing_support {

// The check messages as the workbook's users read them, numbered as the rules pass them.
inline const std::array<QString, 18>& ExpectedMessages() {
    // The function-local static is initialised on the first call only, so the returned reference
    // stays valid for the whole run. The fixed size of 18 makes an extra initializer a compile
    // error, while a missing one would leave an empty QString at the end.
    static const std::array<QString, 18> m = {
        QStringLiteral("Для дискретного типа контроля не указано ни одной уставки"),
        QStringLiteral("Для аналогового типа контроля указана дискретная уставка"),
        QStringLiteral("Для местного типа контроля указана дискретная уставка"),
        QStringLiteral("Для вызрывозащищенного исполнения не указана категория смеси"),
        QStringLiteral("Для взрывозащищенного исполнения не указан температурный класс"),
        QStringLiteral("Для невзрывозащищенного исполнения указана категория смеси"),
        QStringLiteral("Для невзрывозащищенного исполнения указан температурный класс"),
        QStringLiteral("Для уровня раздела фаз не указана плотность нижней среды"),
        QStringLiteral("Для уровня раздела фаз не указана диэлектрическая проницаемость нижней "
                       "среды"),
        QStringLiteral("Единицы измерения не соответствуют типу измеряемой среды"),
        QStringLiteral("Единицы измерения не соответствуют типу расхода"),
        QStringLiteral("Для газа не указан Z-фактор"),
        QStringLiteral("Для газа не указан показатель адиабаты"),
        QStringLiteral("Для газа не указана влажность"),
        QStringLiteral("Указанное значение не принадлежит допустимому диапазону"),
        QStringLiteral("Не указано значение параметра"),
        QStringLiteral("Для разности давлений не указаны пределы рабочего давления"),
        QStringLiteral("Максимальное значение параметра не может быть меньше минимального "
                       "значения!"),
    };
    return m;
}

// Sets the run's decimal separator for one test and restores the previous one.
class SeparatorScope {
public:
    // saved_ is initialised before the body runs, so the previous separator is captured before
    // SetDecimalSeparator replaces it.
    explicit SeparatorScope(QChar separator) : saved_(DecimalSeparator()) {
        SetDecimalSeparator(separator);
    }
    ~SeparatorScope() { SetDecimalSeparator(saved_); }
    // A copy would restore the same saved separator a second time when it is destroyed, possibly
    // after another scope has set a different one.
    SeparatorScope(const SeparatorScope&) = delete;
    SeparatorScope& operator=(const SeparatorScope&) = delete;

private:
    QChar saved_;
};

} // namespace testing_support
