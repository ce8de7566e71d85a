#pragma once

#include <QObject>
#include <QString>

class QLineEdit;
class QWidget;

// Removes the last character of a numeric field's text when it no longer converts.
void CheckFloatEdit(QLineEdit* control);

// Whether a number field takes a fraction.
enum class NumberField { Whole, Decimal };

// The hint a whole-number field shows when it refuses a decimal mark.
QString WholeNumberHint();
// The hint a decimal field shows when it refuses a second decimal mark.
QString SecondMarkHint();

// Judges the keys of a number field (a line edit, or an editable list) that its own key filter
// must not: in a decimal field either decimal mark ('.' or ',') is taken as the run's separator,
// once. A mark the number cannot take (any mark in a whole-number field, a second one in a
// decimal field) is refused with its hint beside the field and stops the number there: the
// digits typed next at its end are refused too, until another key, a selection or a changed
// text, so neither "12,5" nor "1,6.5" silently becomes another number. Returns true when the
// key was dealt with here and must not reach the field; false lets the field's own filter
// judge it.
bool TypeNumberKey(QWidget* field, QChar key, NumberField kind);

// Filters the keys of a numeric field on key press and checks its text on key release.
class NumericKeyFilter : public QObject {
    Q_OBJECT
public:
    NumericKeyFilter(NumberField kind, QObject* parent) : QObject(parent), kind_(kind) {}
    static void Install(QLineEdit* control, NumberField kind);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    NumberField kind_;
};
