#pragma once

#include <QWidget>

class QLabel;

// Shown while the program starts, before any message loop runs.
class TSplashForm : public QWidget {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget* parent = nullptr);
    // Paints the window at once, without a running message loop.
    void Repaint();

    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
};
