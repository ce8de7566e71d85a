#pragma once

#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// A label placed at a fixed point of a window of fixed size. Fonts wider than the ones the
// layout was drawn with are made smaller until the text ends before `right`.
QLabel* AddFixedLabel(QWidget* parent, const char* name, const QString& text, int x, int y,
                      const QFont& font, int right);
