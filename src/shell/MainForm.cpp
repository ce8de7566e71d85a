#include "shell/MainForm.h"

#include <QMdiArea>
#include <QStatusBar>

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Dravonel"));
    MdiArea = new QMdiArea(this);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    setCentralWidget(MdiArea);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    resize(1024, 720);
}

TForm1::~TForm1() {
    // The area reports activations while its children are deleted.
    MdiArea->disconnect(this);
}
