/*
 * Drives the about window, the splash window and the numeric key filter through real Qt events and
 * checks what a user would see. The about test runs twice, once closing through its OK button and
 * once through the window's own close, and each time watches a QPointer turn null once deferred
 * deletes are flushed. The number-key tests type or paste a string into a plain QLineEdit that has
 * NumericKeyFilter installed. Each case runs under both decimal separators, which SetUp sets. The
 * test then compares the held text, with the separator substituted, and the visible tooltip
 * against the expected hint.
 */
#include "shell/About.h"
#include "shell/NumericEdit.h"
#include "shell/Global.h"
#include "shell/Splash.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>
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

        // Escape is sent straight to the window; it must stay alive and visible, so only the later
        // OK click or close frees it.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(about, &escape);
        QApplication::processEvents();
        ASSERT_FALSE(about.isNull());
        EXPECT_TRUE(about->isVisible());

        if (viaButton)
            ok->click();
        else
            about->close();
        // Only the posted deferred deletes are flushed, which is enough for the QPointer to turn
        // null without running a full event loop.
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

// "\x01" stands for Ctrl+A, as the keyboard gives it.
void Type(QLineEdit* edit, const QString& text) {
    // Each character becomes a press and release pair with key code 0 and the character as text,
    // so the filter sees only the text. The one control character instead becomes Ctrl+A, so the
    // field selects all and the next characters replace the selection.
    for (QChar c : text) {
        const bool selectAll = c == QChar(1);
        const int key = selectAll ? Qt::Key_A : 0;
        const Qt::KeyboardModifiers modifiers = selectAll ? Qt::ControlModifier : Qt::NoModifier;
        QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(c));
        QApplication::sendEvent(edit, &release);
    }
}

// Ctrl+V as the keyboard gives it: the field pastes on the press, checks on the release.
void Paste(QLineEdit* edit, const QString& text) {
    // The clipboard is shared by the whole process, so each paste overwrites whatever an earlier
    // test left there.
    QGuiApplication::clipboard()->setText(text);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(edit, &release);
}

// Which tooltip a case expects; None means no tooltip may be visible, which the test checks as an
// empty string.
enum class Hint { None, Whole, SecondMark };

struct NumberKeysCase {
    const char* name;
    NumberField kind;
    const char* typed; // "\x01" is Ctrl+A
    const char* held;  // "." stands for the run's separator
    Hint hint;         // the hint shown beside the field
    // When true the text goes in once through the clipboard and Ctrl+V instead of key by key.
    bool pasted = false;
};

// None falls out of the switch to an empty string, matching the empty string the test uses when no
// tooltip is showing.
QString HintText(Hint hint) {
    switch (hint) {
    case Hint::Whole: return WholeNumberHint();
    case Hint::SecondMark: return SecondMarkHint();
    case Hint::None: break;
    }
    return {};
}

class NumberKeys : public ::testing::TestWithParam<std::tuple<NumberKeysCase, QChar>> {
protected:
    // The separator is process-wide, so each run sets it from its parameter, and TearDown restores
    // '.' and hides any tooltip still showing so the next test starts clean.
    void SetUp() override { SetDecimalSeparator(std::get<1>(GetParam())); }
    void TearDown() override {
        SetDecimalSeparator('.');
        QToolTip::hideText();
    }
};

} // namespace

TEST_P(NumberKeys, EitherMarkIsTheRunsSeparatorAndAWholeFieldStopsAtIt) {
    const NumberKeysCase& c = std::get<0>(GetParam());
    QLineEdit edit;
    edit.show();
    NumericKeyFilter::Install(&edit, c.kind);
    if (c.pasted)
        Paste(&edit, c.typed);
    else
        Type(&edit, c.typed);
    // Expected text is written with '.', and every '.' becomes the run's separator; under the
    // comma run the held "1.6" expects "1,6", whichever mark was typed.
    EXPECT_EQ(edit.text(), QString(c.held).replace('.', DecimalSeparator()));
    EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), HintText(c.hint));
}

// Fifteen cases times two separators give thirty tests. In DecimalTypedOverASelection the text
// first stops at "1,6" with the second-mark hint, then Ctrl+A and "2,5" replace it, and the hint
// from before is still expected.
INSTANTIATE_TEST_SUITE_P(
    Fields, NumberKeys,
    ::testing::Combine(
        ::testing::Values(
            NumberKeysCase{"Comma", NumberField::Decimal, "1,6", "1.6", Hint::None},
            NumberKeysCase{"Point", NumberField::Decimal, "1.6", "1.6", Hint::None},
            NumberKeysCase{"PointAfterZero", NumberField::Decimal, "0.5", "0.5", Hint::None},
            NumberKeysCase{"CommaAfterZero", NumberField::Decimal, "0,5", "0.5", Hint::None},
            NumberKeysCase{"SecondMarkStops", NumberField::Decimal, "1,6.5", "1.6",
                           Hint::SecondMark},
            NumberKeysCase{"SameMarkTwiceStops", NumberField::Decimal, "1.2.5", "1.2",
                           Hint::SecondMark},
            NumberKeysCase{"DecimalTypedOverASelection", NumberField::Decimal,
                           "1,6.5\x01" "2,5", "2.5", Hint::SecondMark},
            NumberKeysCase{"NegativeDecimal", NumberField::Decimal, "-0,5", "-0.5", Hint::None},
            NumberKeysCase{"WholeStopsAtComma", NumberField::Whole, "12,5", "12", Hint::Whole},
            NumberKeysCase{"WholeStopsAtPoint", NumberField::Whole, "12.5", "12", Hint::Whole},
            NumberKeysCase{"WholeGoesOnAfterAnotherKey", NumberField::Whole, "1,#2", "12",
                           Hint::Whole},
            NumberKeysCase{"WholeTypedOverASelection", NumberField::Whole, "12,5\x01" "150",
                           "150", Hint::Whole},
            NumberKeysCase{"LetterOInWhole", NumberField::Whole, "2O0", "20", Hint::None},
            NumberKeysCase{"LetterOInDecimal", NumberField::Decimal, "2O0", "20", Hint::None},
            // A paste is no typed key: only the release's check trims it, by one character.
            NumberKeysCase{"PastedLetters", NumberField::Decimal, "abc", "ab", Hint::None,
                           true}),
        ::testing::Values(QChar('.'), QChar(','))),
    [](const auto& p) {
        // Names join the case and the separator, e.g. "Comma_Point" or "PastedLetters_Comma".
        return std::string(std::get<0>(p.param).name) +
               (std::get<1>(p.param) == '.' ? "_Point" : "_Comma");
    });
