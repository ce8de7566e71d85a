#pragma once

#include "composition/CodeComposition.h"
#include "flow/Flow.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

// The criterion names and comparisons that the flow meter and its transducer share. Each class
// supplies the quantities it has and decides the names that differ between them.
namespace flowcriteria {

// How a numeric criterion compares its number with its quantity.
enum class Comparison {
    Whole,        // whole number against a whole quantity
    DecimalWhole, // decimal number against a whole quantity
    Exact,        // decimal number rounded to single precision, compared exactly
    Thousandths,  // whole thousandths of both decimals, in 64 bits
    Tolerant,     // equal within 0.01; "<" and ">" exact
};

enum class Numeric {
    MaxAmbientTemperature,
    MinAmbientTemperature,
    MaxProcessTemperature,
    MinProcessTemperature,
    MaxPressure,
    MinPressure,
    Accuracy,
    CableLength,
    Scale,
    EqMaxFlow,
    EqMinFlow,
    PressureLoss,
    DNMaxFlow,
    DNMinFlow,
};

struct NumericName {
    const char16_t* Name;
    Numeric Quantity;
    Comparison Kind;
};

// The fourteen numeric names.
const std::vector<NumericName>& NumericNames();
const NumericName* FindNumeric(const QString& name);

// A quantity: whole or single precision; none where the object has no such quantity.
using Quantity = std::variant<std::monostate, std::int32_t, float>;

// The quantities read from the requirements, the same for meter and transducer; none for
// the result quantities.
Quantity InputQuantity(const FlowInputData& input, Numeric quantity);

// The operator and number of the value against the quantity. False without an operator or a
// quantity; raises platform::EConvertError for a number that does not convert.
bool NumericHolds(const NumericName& name, const Quantity& quantity, QString value);

// The text criteria read from the requirements alike: the equality names, "Свойства среды",
// "DN фланца" and "PN". Empty when the name is not among them; "DN фланца" and "PN" raise
// platform::EConvertError for a number that does not convert.
std::optional<bool> InputTextHolds(const FlowInputData& input, const QString& name,
                                   const QString& value);

// The steps before the numeric and text tables: the empty name, "Приоритет" and "Опция N"
// over the object's own adopted codes. Empty when the name is none of these.
std::optional<bool> LeadingStepHolds(const QString& name, const QString& value,
                                     const std::vector<FlowAdoptedCodes>& adopted);

} // namespace flowcriteria
