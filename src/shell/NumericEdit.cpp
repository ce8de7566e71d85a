#include "shell/NumericEdit.h"
#include "shell/Global.h"

#include <QKeyEvent>
#include <QLineEdit>

void CheckFloatEdit(QLineEdit* control) {
    const QString text = control->text();
    const QString checked = CheckFloatText(text);
    if (checked != text) {
        control->setText(checked);
        control->setCursorPosition(int(checked.size()));
    }
}

void NumericKeyFilter::Install(QLineEdit* control) {
    control->installEventFilter(new NumericKeyFilter(control));
}

bool NumericKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        return false;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.size() == 1 && text[0].isPrint()) {
            QChar c = text[0];
            FilterNumericKey(c);
            return c == QChar(27);
        }
    } else if (event->type() == QEvent::KeyRelease) {
        CheckFloatEdit(edit);
    }
    return false;
}
