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

// Judges the keys of a number field (a line edit, or an editable list) that its own key filter
// must not: in a decimal field either decimal mark ('.' or ',') is taken as the run's separator,
// once (a second one is dropped). A whole-number field refuses a mark with WholeNumberHint()
// beside the field and stops the number there: the digits typed next are refused too, until
// another key or a changed text, so "12,5" never silently becomes 125. Returns true when the key
// was dealt with here and must not reach the field; false lets the field's own filter judge it.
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
