#include "shell/About.h"
#include "shell/NumericEdit.h"
#include "shell/Global.h"
#include "shell/Splash.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

TEST(AboutWindow, OkAndTheCloseBoxBothFreeItAndEscapeDoesNothing) {
    for (bool viaButton : {true, false}) {
        QPointer<TAboutFrm> about = new TAboutFrm;
        about->show();
        QApplication::processEvents();
        ASSERT_EQ(about->windowTitle(), QStringLiteral("О программе"));
        auto* ok = about->findChild<QPushButton*>("Button1");
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text(), QStringLiteral("ОК"));
        EXPECT_EQ(about->size(), QSize(328, 159));
        for (const QLabel* label : about->findChildren<QLabel*>())
            EXPECT_LE(label->geometry().right(), about->width());

        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(about, &escape);
        QApplication::processEvents();
        ASSERT_FALSE(about.isNull());
        EXPECT_TRUE(about->isVisible());

        if (viaButton)
            ok->click();
        else
            about->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(about.isNull());
    }
}

TEST(SplashWindow, ShowsTheDecodedPictureAndTheTexts) {
    TSplashForm splash;
    splash.show();
    splash.Repaint();
    EXPECT_EQ(splash.size(), QSize(505, 312));
    ASSERT_FALSE(splash.Image1->pixmap().isNull());
    EXPECT_EQ(splash.Image1->pixmap().size(), QSize(497, 304));
    EXPECT_EQ(splash.Label1->text(), QStringLiteral("Сорвелан 1.1"));
    EXPECT_EQ(splash.Label2->text(),
              QStringLiteral("Программный комплекс для выбора средств измерения"));
    EXPECT_EQ(splash.Label3->text(), QStringLiteral("RUZ \"Варнхолт\""));
    // Whatever fonts the machine has, no text runs past the window's edge.
    for (const QLabel* label : splash.findChildren<QLabel*>())
        EXPECT_LE(label->geometry().right(), splash.width()) << label->objectName().toStdString();
}

namespace {
void Type(QLineEdit* edit, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
    }
}
} // namespace

TEST(NumericField, FiltersKeysAndDropsWhatSpoilsTheNumber) {
    SetDecimalSeparator(',');
    QLineEdit edit;
    NumericKeyFilter::Install(&edit);
    Type(&edit, "1.2");
    EXPECT_EQ(edit.text(), "12");
    Type(&edit, ",5");
    EXPECT_EQ(edit.text(), "12,5");
    Type(&edit, "x#");
    EXPECT_EQ(edit.text(), "12,5");
    Type(&edit, ",");
    EXPECT_EQ(edit.text(), "12,5");
    edit.clear();
    Type(&edit, "-");
    EXPECT_EQ(edit.text(), "-");
    SetDecimalSeparator('.');
}
