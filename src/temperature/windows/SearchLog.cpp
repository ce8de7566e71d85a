/*
 * Two read-only rich-text windows for the dialog search. TLogForm lists the check log, bolding
 * each line that contains "Модель:", and opens maximised. TLCSFrm shows the ordering-code comment
 * and the specification description under centred headings, and frees itself when closed. Each
 * window fills its text from its showEvent, so its fields must be set before it is shown.
 */
#include "temperature/windows/SearchLog.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

// Both start null; nothing in this file assigns them.
TLogForm* LogForm = nullptr;
TLCSFrm* LCSFrm = nullptr;

namespace {

// Shared setup for both windows: a read-only edit named RichEdit1, in 13-pixel Arial.
QTextEdit* MakeRichText(QWidget* parent) {
    auto* edit = new QTextEdit(parent);
    edit->setObjectName(QStringLiteral("RichEdit1"));
    edit->setReadOnly(true);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    edit->setFont(font);
    return edit;
}

// This changes the cursor's character format, so only text inserted after it is affected, not text
// already there.
void SetBold(QTextCursor& cursor, bool bold) {
    QTextCharFormat format = cursor.charFormat();
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    cursor.setCharFormat(format);
}

void SetAlignment(QTextCursor& cursor, Qt::Alignment alignment) {
    QTextBlockFormat format = cursor.blockFormat();
    format.setAlignment(alignment);
    cursor.setBlockFormat(format);
}

} // namespace

TLogForm::TLogForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("LogForm"));
    setWindowTitle(QStringLiteral("Результаты проверки моделей по данным запроса"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    RichEdit1 = MakeRichText(this);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RichEdit1);
    // The normal position is centred on the primary screen, and the window is then shown
    // maximised.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    setWindowState(Qt::WindowMaximized);
}

void TLogForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// Appends and never clears, so each showing adds the log again below the old text. A null CheckLog
// shows nothing.
void TLogForm::FormShow() {
    if (!CheckLog)
        return;
    QTextCursor cursor(RichEdit1->document());
    cursor.movePosition(QTextCursor::End);
    // In an empty document the first line goes into the existing empty block; otherwise every
    // line, the first included, starts a new block. This keeps a blank first paragraph out of the
    // document.
    bool first = RichEdit1->document()->isEmpty();
    for (const QString& line : *CheckLog) {
        // Bold is set before the block is made because insertBlock takes the cursor's current
        // format. So a "Модель: …" line is bold and the report lines after it are normal.
        SetBold(cursor, line.contains(QStringLiteral("Модель:")));
        if (!first)
            cursor.insertBlock(cursor.blockFormat(), cursor.charFormat());
        cursor.insertText(line);
        first = false;
    }
    cursor.movePosition(QTextCursor::Start);
    RichEdit1->setTextCursor(cursor);
}

TLCSFrm::TLCSFrm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("LCSFrm"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Closing frees the window.
    setAttribute(Qt::WA_DeleteOnClose);
    RichEdit1 = MakeRichText(this);
    RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copy1 = PopupMenu1->addAction(QStringLiteral("Копировать"));
    Copy1->setObjectName(QStringLiteral("Copy1"));
    connect(Copy1, &QAction::triggered, this, &TLCSFrm::Copy1Click);
    // PopupComponent remembers the edit the menu was opened over, for Copy1Click to read.
    connect(RichEdit1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupComponent = RichEdit1;
        PopupMenu1->popup(RichEdit1->mapToGlobal(at));
    });
    Button1 = new QPushButton(QStringLiteral("Закрыть"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, &TLCSFrm::Button1Click);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RichEdit1);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    resize(560, 420);
}

void TLCSFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TLCSFrm::FormShow() {
    setWindowTitle(QStringLiteral("Код заказа. Техническая характеристика"));
    // The text is cleared and rebuilt, so showing the window again does not repeat the paragraphs.
    RichEdit1->clear();
    QTextCursor cursor(RichEdit1->document());
    bool first = true;
    // Each call starts its own block, except the first, which fills the initial empty one, and
    // sets that block's alignment.
    const auto paragraph = [&](const QString& text, Qt::Alignment alignment) {
        if (!first)
            cursor.insertBlock(cursor.blockFormat(), cursor.charFormat());
        first = false;
        SetAlignment(cursor, alignment);
        cursor.insertText(text);
    };
    // Bold is set for each heading and never switched back, so the texts stay bold too.
    SetBold(cursor, true);
    paragraph(QStringLiteral("Комментарий к коду заказа"), Qt::AlignHCenter);
    paragraph(OrderingComment, Qt::AlignLeft);
    SetBold(cursor, true);
    paragraph(QStringLiteral("Запись для спецификации оборудования"), Qt::AlignHCenter);
    paragraph(SpecDescription, Qt::AlignLeft);
    cursor.movePosition(QTextCursor::Start);
    RichEdit1->setTextCursor(cursor);
}

void TLCSFrm::Button1Click() {
    close();
}

void TLCSFrm::Copy1Click() {
    // Falls back to RichEdit1 when the menu was never opened; without a selection, nothing is
    // copied.
    auto* edit = qobject_cast<QTextEdit*>(PopupComponent ? PopupComponent : RichEdit1);
    if (edit && edit->textCursor().hasSelection())
        edit->copy();
}
