#pragma once

#include <QObject>

class QLineEdit;

// Removes the last character of a numeric field's text when it no longer converts.
void CheckFloatEdit(QLineEdit* control);

// Filters the keys of a numeric field on key press and checks its text on key release.
class NumericKeyFilter : public QObject {
    Q_OBJECT
public:
    explicit NumericKeyFilter(QObject* parent = nullptr) : QObject(parent) {}
    static void Install(QLineEdit* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
