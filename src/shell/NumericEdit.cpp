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

QString SecondMarkHint() {
    return QStringLiteral("В числе может быть только один десятичный разделитель");
}

namespace {

// The text a number field held when it refused a mark.
constexpr char kStoppedAt[] = "numberStoppedAt";

QLineEdit* LineOf(QWidget* field) {
    if (auto* combo = qobject_cast<QComboBox*>(field))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(field);
}

bool IsMark(QChar key) {
    return key == QLatin1Char('.') || key == QLatin1Char(',');
}

// Whether the text that stays when the key is typed already holds the run's separator: a
// selection is replaced by the key.
bool KeepsSeparator(const QLineEdit& edit) {
    QString kept = edit.text();
    if (edit.hasSelectedText())
        kept.remove(edit.selectionStart(), edit.selectedText().size());
    return kept.contains(DecimalSeparator());
}

// A refused mark stops the number: it and the digits typed right after it at the end of the
// unchanged text are refused, with the hint beside the field, so they never join the number.
// Any other key, a selection or a changed text lets typing go on.
bool StopAtRefusedMark(QWidget* field, const QLineEdit& edit, QChar key, bool refusedMark,
                       const QString& hint) {
    const QString text = edit.text();
    const QVariant stop = field->property(kStoppedAt);
    const bool fraction = key.isDigit() && stop.isValid() && stop.toString() == text &&
                          !edit.hasSelectedText() && edit.cursorPosition() == text.size();
    if (!refusedMark && !fraction) {
        field->setProperty(kStoppedAt, QVariant());
        return false;
    }
    if (!stop.isValid())
        QObject::connect(
            &edit, &QLineEdit::editingFinished, field,
            [field] { field->setProperty(kStoppedAt, QVariant()); }, Qt::SingleShotConnection);
    field->setProperty(kStoppedAt, text);
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), hint, field);
    return true;
}

} // namespace

bool TypeNumberKey(QWidget* field, QChar key, NumberField kind) {
    const bool mark = IsMark(key);
    QLineEdit* edit = LineOf(field);
    if (!edit)
        return kind == NumberField::Decimal && mark;
    if (kind == NumberField::Whole)
        return StopAtRefusedMark(field, *edit, key, mark, WholeNumberHint());
    if (StopAtRefusedMark(field, *edit, key, mark && KeepsSeparator(*edit), SecondMarkHint()))
        return true;
    if (mark)
        edit->insert(QString(DecimalSeparator()));
    return mark;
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
