#include "shell/Splash.h"
#include "platform/Gui.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QScreen>

// The picture is compiled into this static library; register it before first use.
static void InitShellResources() { Q_INIT_RESOURCE(shell); }

namespace {

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, int x, int y,
                 int points, bool bold) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("Tahoma"), points);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    label->adjustSize();
    label->move(x, y);
    return label;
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
    InitShellResources();
    QFile picture(QStringLiteral(":/shell/splash.jpg"));
    if (picture.open(QIODevice::ReadOnly))
        Image1->setPixmap(QPixmap::fromImage(platform::DecodeJpeg(picture.readAll())));
    Image1->setScaledContents(true);

    Label1 = AddLabel(panel, "Label1", QStringLiteral("Сорвелан 1.1"), 169, 8, 14, true);
    Label2 = AddLabel(panel, "Label2",
                      QStringLiteral("Программный комплекс для выбора средств измерения"), 62,
                      270, 11, false);
    Label3 = AddLabel(panel, "Label3", QStringLiteral("RUZ \"Варнхолт\""), 204, 290, 10, true);

    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TSplashForm::Repaint() {
    repaint();
    QApplication::processEvents();
}
