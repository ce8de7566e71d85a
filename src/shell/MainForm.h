#pragma once

#include <QMainWindow>

class QMdiArea;

// The main window: an MDI frame for the program's child windows.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    QMdiArea* MdiArea;
    int ChildWindowCount = 0;
};

extern TForm1* Form1;
