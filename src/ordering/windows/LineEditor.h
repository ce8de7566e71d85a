#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

// The one-line editor: the user retypes one accepted value. OK hands the text to the ordering
// window's EditedValue; Cancel hands back nothing. The creator runs it modally and destroys it.
class TEditor : public QDialog {
    Q_OBJECT
public:
    explicit TEditor(QWidget* owner = nullptr);

    QLineEdit* Edit;
    QPushButton* ButtonOk;
    QPushButton* ButtonCancel;
    QString EditorText;

    void ButtonOkClick();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
