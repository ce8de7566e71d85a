/*
 * Builds the fixed-size "О программе" dialog: a sunken panel of fixed labels above a default "ОК"
 * button that closes it, centred on the primary screen. The dialog frees itself once closed, and
 * Escape is swallowed before QDialog can act on it.
 */
#include "shell/About.h"
#include "shell/FixedLabel.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>


TAboutFrm::TAboutFrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutFrm"));
    setWindowTitle(QStringLiteral("О программе"));
    // Qt deletes the dialog after it closes, so a caller must not use its pointer once the dialog
    // has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(328, 159);
    setFont(QFont(QStringLiteral("Arial"), 8));

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(0, 0, 328, 121);
    const QFont arial(QStringLiteral("Arial"), 9);
    QFont tahoma(QStringLiteral("Tahoma"), 14);
    tahoma.setBold(true);
    const int right = 324;
    AddFixedLabel(panel, "Label1", QStringLiteral("Сорвелан"), 99, 10, tahoma, right);
    AddFixedLabel(panel, "Label3",
                  QStringLiteral("Программный коплекс для  выбора средств измерения"), 5, 42,
                  arial, right);
    AddFixedLabel(panel, "Label2", QStringLiteral("Версия 1.1"), 133, 58, arial, right);
    AddFixedLabel(panel, "Label4",
                  QStringLiteral("© 2003–2005 RUZ \"Варнхолт\". Все права защищены."), 25, 98,
                  arial, right);

    Button1 = new QPushButton(QStringLiteral("ОК"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(127, 128, 75, 25);
    Button1->setDefault(true);
    Button1->setFocus();
    connect(Button1, &QPushButton::clicked, this, &TAboutFrm::Button1Click);

    // The primary screen's centre minus the dialog's own centre gives its top-left corner. On a
    // 1920×1080 screen that is (959,539) − (163,79) = (796,460). With no primary screen the dialog
    // stays where Qt places it.
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TAboutFrm::Button1Click() { close(); }

void TAboutFrm::keyPressEvent(QKeyEvent* event) {
    // Escape does nothing here; only "ОК" or the close box end the dialog.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the event and returning keeps it from QDialog::keyPressEvent, which would
        // reject and close the dialog on Escape.
        event->accept();
        return;
    }
    // Every other key gets QDialog's handling, so Enter still presses the default "ОК" button.
    QDialog::keyPressEvent(event);
}
