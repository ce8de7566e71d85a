/*
 * Tests CTemperatureSensor over an empty catalogue and the factory settings, so everything it
 * reads is set by hand on its public fields. They pin down three behaviours. The full name is
 * recomposed from the model and the chosen transducer and thermowell, the required range is
 * rendered as whole-number text, and the ordering code is composed once from the code rows and
 * then kept.
 */
#include "TemperatureTestSupport.h"
#include "temperature/TemperatureSensor.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

// Builds one ordering-code row that contributes a value and a comment at its position, guarded by
// one criterion name and value, both of which default to empty text.
TemperatureOrderingCodes CodeRow(std::int32_t position, const char* value, const char* comment,
                                 const char* criterion = "", const char* criterionValue = "") {
    TemperatureOrderingCodes row;
    row.Position = position;
    row.Value = QString::fromUtf8(value);
    row.Comment = QString::fromUtf8(comment);
    row.Criterion1 = QString::fromUtf8(criterion);
    row.Value1 = QString::fromUtf8(criterionValue);
    return row;
}

// The repeated call must give the same text, so GetFullName rebuilds the name into its output
// instead of adding to what is already there.
TEST(TemperatureSensorObject, FullNameIsRebuiltOnEveryCall) {
    CTemperatureSensor sensor{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    sensor.Data.TechData.TemperatureSensorModel = QStringLiteral("ТСП-101");
    QString name;
    sensor.GetFullName(name);
    EXPECT_EQ(name, QStringLiteral("ТСП-101"));
    sensor.ChosenTransducer = QStringLiteral("НП-1");
    sensor.ChosenThermowell = QStringLiteral("ЗГ-2");
    const QString both =
        QStringLiteral("ТСП-101, нормирующий преобразователь НП-1, защитная гильза ЗГ-2");
    sensor.GetFullName(name);
    EXPECT_EQ(name, both);
    sensor.GetFullName(name);
    EXPECT_EQ(name, both);
}

TEST(TemperatureSensorObject, RequiredRangeIsCutToWholeNumbers) {
    CTemperatureSensor sensor{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    TemperatureInputData input;
    input.MinTemperature = -20.0f;
    input.MaxTemperature = 150.0f;
    sensor.SetInputData(input);
    QString min, max;
    sensor.GetRequiredRangeText(min, max);
    EXPECT_EQ(min, QStringLiteral("-20"));
    EXPECT_EQ(max, QStringLiteral("150"));
}

// The code is composed on the first request and then handed out as it is; criteria read the
// object's own requirement copy and chosen thread.
TEST(TemperatureSensorObject, ASecondGetOrderingCodeDoesNotComposeAgain) {
    CTemperatureSensor sensor{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    sensor.Data.TechData.TemperatureSensorModel = QStringLiteral("M");
    TemperatureInputData input;
    input.MountLength = 120;
    input.ConnectionKind = 1;
    sensor.SetInputData(input);
    sensor.SetThread(QStringLiteral("M20x1,5"));
    // The rows are listed out of order, and the composed code follows Position. Each value is
    // followed by a blank and each comment by ";\n".
    sensor.OrderingCodes = {CodeRow(2, "120", "L", "Монтажная длина", "120"),
                            CodeRow(1, "M", "model", "Модель", "M"),
                            CodeRow(3, "М20", "thread", "Резьба штуцера", "M20x1,5")};
    QString code, comment;
    EXPECT_TRUE(sensor.GetOrderingCode(code, comment));
    EXPECT_EQ(code, QStringLiteral("M 120 М20 "));
    EXPECT_EQ(comment, QStringLiteral("model;\nL;\nthread;\n"));
    EXPECT_EQ(sensor.AdoptedCodes.size(), 3u);

    // Replacing the rows after the first call changes nothing: the stored code, the comment and
    // the three adopted rows come back as before.
    sensor.OrderingCodes = {CodeRow(1, "X", "other")};
    QString again, againComment;
    EXPECT_TRUE(sensor.GetOrderingCode(again, againComment));
    EXPECT_EQ(again, code);
    EXPECT_EQ(againComment, comment);
    EXPECT_EQ(sensor.AdoptedCodes.size(), 3u);
}

} // namespace
