#pragma once

#include "composition/CodeComposition.h"
#include "temperature/TemperatureInputData.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// The ordering-code criteria, placeholders and name texts of a temperature sensor, on plain
// values so that the sensor object only lends its fields.

// What the sensor's criteria read: the requirement copy as the checks left it, the technical
// data and what the checks chose.
struct SensorCriterionSources {
    const TemperatureInputData& Input;
    const QString& Model; // TemperatureSensorModel
    float SensorPN = 0;
    std::int32_t ScaleMin = 0;
    std::int32_t ScaleMax = 0;
    const QString& ToleranceClass;
    const QString& ChosenThread;
    const QString& ChosenTransducer; // empty when no transducer is chosen
    const std::vector<TemperatureAdoptedCodes>& AdoptedCodes;
};

// The numeric criteria as data. Every number is read as a whole number; a fraction field is
// compared with it as a number.
enum class SensorField {
    CableLength,
    SensingElements,
    MountLength,
    MaxAmbientTemperature,
    MinAmbientTemperature,
    MaxTemperature,
    MinTemperature,
    ScaleMax,
    ScaleMin,
    DN,
    PN,
};

struct SensorNumericName {
    const char16_t* Name;
    SensorField Field;
    bool FractionField;
    composition::BareNumber Bare;
};

extern const std::array<SensorNumericName, 11> SensorNumericNames;

double SensorFieldValue(const SensorCriterionSources& sources, SensorField field);

// Whether one criterion of a sensor's rule row holds; a value that does not convert raises
// platform::EConvertError.
bool SensorCriterionHolds(const SensorCriterionSources& sources, const QString& name,
                          QString value);
// The sensor's CheckCodeCriterion: a value that does not convert shows "Ошибка преобразования
// данных…" and the criterion fails.
bool CheckSensorCriterion(const SensorCriterionSources& sources, const QString& name,
                          const QString& value);

// "Агрессивность": the catalogue's media text against the required aggressiveness.
bool AggressivenessHolds(const QString& required, const QString& value);

// The values the sensor's template placeholders stand for.
struct SensorPlaceholderValues {
    std::int32_t MountLength = 0;
    std::int32_t CableLength = 0;
    std::int32_t ScaleMin = 0;
    std::int32_t ScaleMax = 0;
    std::int32_t RangeMin = 0;
    std::int32_t RangeMax = 0;
};

// "<L>", "<l>", "<T>" and "<R>", in this order, each at its first occurrence.
QString ReplaceSensorPlaceholders(const QString& text, const SensorPlaceholderValues& values);

// The model name followed by the chosen transducer and thermowell, when chosen.
QString SensorFullName(const QString& model, const QString& chosenTransducer,
                       const QString& chosenThermowell);

// A required temperature as a whole-number text, cut toward zero ("" for a value with none).
QString RequiredTemperatureText(float temperature);
