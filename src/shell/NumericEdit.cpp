#include "shell/NumericEdit.h"
#include "shell/Global.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>

void CheckFloatEdit(QLineEdit* control) {
    const QString text = control->text();
    const QString checked = CheckFloatText(text);
    if (checked != text) {
        control->setText(checked);
        control->setCursorPosition(int(checked.size()));
    }
}

QString WholeNumberHint() {
    return QStringLiteral("Здесь вводится целое число");
}

namespace {

// The text a whole-number field held when it refused a mark.
constexpr char kStoppedAt[] = "numberStoppedAt";

QLineEdit* LineOf(QWidget* field) {
    if (auto* combo = qobject_cast<QComboBox*>(field))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(field);
}

bool RefuseInWholeField(QWidget* field, QChar key) {
    QLineEdit* edit = LineOf(field);
    if (!edit)
        return false;
    const QString text = edit->text();
    const bool mark = key == QLatin1Char('.') || key == QLatin1Char(',');
    const QVariant stop = field->property(kStoppedAt);
    const bool fraction = key.isDigit() && stop.isValid() && stop.toString() == text &&
                          edit->cursorPosition() == text.size();
    if (!mark && !fraction) {
        field->setProperty(kStoppedAt, QVariant());
        return false;
    }
    if (!stop.isValid())
        QObject::connect(
            edit, &QLineEdit::editingFinished, field,
            [field] { field->setProperty(kStoppedAt, QVariant()); }, Qt::SingleShotConnection);
    field->setProperty(kStoppedAt, text);
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), WholeNumberHint(), field);
    return true;
}

} // namespace

bool TypeNumberKey(QWidget* field, QChar key, NumberField kind) {
    if (kind == NumberField::Whole)
        return RefuseInWholeField(field, key);
    if (key != QLatin1Char('.') && key != QLatin1Char(','))
        return false;
    QLineEdit* edit = LineOf(field);
    if (!edit)
        return true;
    // A selection is replaced by the mark, so only the text around it may already hold one.
    QString kept = edit->text();
    if (edit->hasSelectedText())
        kept.remove(edit->selectionStart(), edit->selectedText().size());
    if (!kept.contains(DecimalSeparator()))
        edit->insert(QString(DecimalSeparator()));
    return true;
}

void NumericKeyFilter::Install(QLineEdit* control, NumberField kind) {
    control->installEventFilter(new NumericKeyFilter(kind, control));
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
            if (TypeNumberKey(edit, c, kind_))
                return true;
            FilterNumericKey(c);
            return c == QChar(27);
        }
    } else if (event->type() == QEvent::KeyRelease) {
        CheckFloatEdit(edit);
    }
    return false;
}
