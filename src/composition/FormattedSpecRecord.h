#pragma once

#include <QString>

// One equipment row of the specification document, as every instrument model gives it for a
// position: the instrument's row, then one row per accessory (with an empty Designation).
struct FormattedSpecRecord {
    QString Designation;  // the position designation built from the position tag
    QString Description;  // name and technical characteristics; may span several lines
    QString Mark;         // the ordering code
    QString ProducerName; // the producer's full name
    QString Unit;         // "шт." in every row the models give
    QString Quantity;
};
