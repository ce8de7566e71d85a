/*
 * A small modal dialog for retyping one value in a single line edit. The text to show is set in
 * EditorText before the dialog opens; OK copies the edited text into EditorText and into
 * EditedValue of the global ordering window, then accepts. Resizing keeps the edit stretched and
 * the buttons anchored to the right edge.
 */
#include "ordering/windows/LineEditor.h"
#include "ordering/windows/OrderWindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>

TEditor::TEditor(QWidget* owner) : QDialog(owner, Qt::Tool) {
    setWindowTitle(QStringLiteral("Однострочный редактор"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    setFont(font);

    Edit = new QLineEdit(this);
    Edit->setObjectName(QStringLiteral("Edit"));
    Edit->setGeometry(4, 8, 457, 21);
    // "Оk": a Cyrillic О and a Latin k.
    ButtonOk = new QPushButton(QStringLiteral("\u041Ek"), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->setGeometry(300, 40, 75, 25);
    ButtonOk->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Отмена"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setGeometry(380, 40, 75, 25);
    connect(ButtonOk, &QPushButton::clicked, this, &TEditor::ButtonOkClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The height never changes; the width only within its bounds.
    setMinimumSize(450, 96);
    setMaximumSize(900, 96);
    resize(474, 96);
}

// The text is stored before accept(), so RunEditor finds it in EditedValue when exec returns. With
// no ordering window it is kept only in EditorText.
void TEditor::ButtonOkClick() {
    EditorText = Edit->text();
    if (Order)
        Order->EditedValue = EditorText;
    accept();
}

// The edit is loaded on every show, so a value set in EditorText before exec is the one displayed.
void TEditor::showEvent(QShowEvent* event) {
    Edit->setText(EditorText);
    QDialog::showEvent(event);
}

// Keeps the edit stretched and the buttons anchored to the right. At the initial width of 474 this
// gives an edit 457 wide, OK at x 300 and Cancel at x 380, the same as the constructor's geometry.
void TEditor::resizeEvent(QResizeEvent* event) {
    const int width = event->size().width();
    Edit->resize(width - 17, Edit->height());
    ButtonOk->move(width - 174, ButtonOk->y());
    ButtonCancel->move(width - 94, ButtonCancel->y());
    QDialog::resizeEvent(event);
}
