/*
 * Creates a label at a fixed point and, when its text would run past right, shrinks the font in
 * half-point steps until it fits.
 */
#include "shell/FixedLabel.h"

#include <QLabel>

QLabel* AddFixedLabel(QWidget* parent, const char* name, const QString& text, int x, int y,
                      const QFont& font, int right) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont f = font;
    label->setFont(f);
    // The loop stops at 6 points even if the text is still too wide. Example: 8 points tries 7.5,
    // then 7, and so on down to 6.
    while (x + label->sizeHint().width() > right && f.pointSizeF() > 6) {
        f.setPointSizeF(f.pointSizeF() - 0.5);
        label->setFont(f);
    }
    label->adjustSize();
    label->move(x, y);
    return label;
}
