/*
 * Builds a fixed-size frameless splash window: a raised panel with a picture from the compiled-in
 * resource and three Tahoma labels on top, centred on the primary screen. Repaint paints it at
 * once and handles pending events, so it can be kept up to date during work that does not return
 * to the event loop.
 */
#include "shell/Splash.h"
#include "platform/gui/Gui.h"
#include "shell/FixedLabel.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QScreen>

// The picture is compiled into this static library; register it before first use.
static void InitShellResources() { Q_INIT_RESOURCE(shell); }

namespace {

QFont Tahoma(int points, bool bold) {
    QFont font(QStringLiteral("Tahoma"), points);
    font.setBold(bold);
    return font;
}

} // namespace

TSplashForm::TSplashForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("SplashForm"));
    setFixedSize(505, 312);
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    panel->setGeometry(0, 0, 505, 312);

    Image1 = new QLabel(panel);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(4, 4, 497, 304);
    // Registration has to come before the resource path is opened; if the file cannot be opened,
    // the label simply stays without a picture.
    InitShellResources();
    QFile picture(QStringLiteral(":/shell/splash.jpg"));
    if (picture.open(QIODevice::ReadOnly))
        Image1->setPixmap(QPixmap::fromImage(platform::DecodeJpeg(picture.readAll())));
    Image1->setScaledContents(true);

    const int right = 501;
    Label1 = AddFixedLabel(panel, "Label1", QStringLiteral("Сорвелан 1.1"), 169, 8,
                           Tahoma(14, true), right);
    Label2 = AddFixedLabel(panel, "Label2",
                           QStringLiteral("Программный комплекс для выбора средств измерения"),
                           62, 270, Tahoma(11, false), right);
    Label3 = AddFixedLabel(panel, "Label3", QStringLiteral("RUZ \"Варнхолт\""), 204, 290,
                           Tahoma(10, true), right);
    // A transparent background lets the picture show behind the text.
    for (QLabel* label : {Label1, Label2, Label3})
        label->setStyleSheet(QStringLiteral("color: black; background: transparent;"));

    // Moves by the difference of centres: on a 1920×1080 screen, (959,539) − (252,155) puts the
    // top-left at (707,384).
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TSplashForm::Repaint() {
    repaint();
    QApplication::processEvents();
}
