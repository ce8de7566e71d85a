#pragma once

#include <QDialog>

class QPushButton;

// "О программе": freed when it closes, so every command shows a fresh one.
class TAboutFrm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutFrm(QWidget* parent = nullptr);
    QPushButton* Button1;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Button1Click();
};
