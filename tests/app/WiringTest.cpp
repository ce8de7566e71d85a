#include "ShellFixture.h"
#include "app/Wiring.h"
#include "ordering/windows/OrderWindow.h"
#include "platform/Messages.h"
#include "shell/MainForm.h"
#include "temperature/windows/DialogSearch.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

QAction* Item(TForm1& form, const char* name) {
    return form.findChild<QAction*>(QString::fromLatin1(name));
}

QStringList MenuTitles(TForm1& form) {
    QStringList titles;
    for (QAction* a : form.menuBar()->actions())
        if (a->isVisible())
            titles << a->text();
    return titles;
}

class Wiring : public ::testing::Test {
protected:
    void SetUp() override { fixture.UseSampleCatalogue(); }
    std::unique_ptr<TForm1> Open() {
        auto form = std::make_unique<TForm1>();
        WireMainWindow(*form);
        form->setWindowState(Qt::WindowNoState);
        form->resize(1000, 680);
        form->show();
        QApplication::processEvents();
        return form;
    }
    ShellFixture fixture;
    platform::MessageRecorder messages;
};

} // namespace

// The ordering-information window opens once from the main window's command, joins its menu
// and the Window menu, and leaves no trace in the main window when it closes.
TEST_F(Wiring, OrderingInformationLivesInTheMainWindow) {
    auto form = Open();
    ASSERT_TRUE(Item(*form, "MOrderInfo")->isEnabled());
    Item(*form, "MOrderInfo")->trigger();
    QApplication::processEvents();
    ASSERT_NE(Order, nullptr);
    EXPECT_EQ(form->ChildWindowCount, 1);
    EXPECT_TRUE(Item(*form, "MOrderInfo")->isChecked());
    Item(*form, "MOrderInfo")->trigger(); // a second command only raises it
    QApplication::processEvents();
    EXPECT_EQ(form->ChildWindowCount, 1);
    EXPECT_EQ(form->MdiArea->subWindowList().size(), 1);

    const QStringList titles = MenuTitles(*form);
    const qsizetype order = titles.indexOf("Заказ");
    ASSERT_GE(order, 0) << titles.join(" | ").toStdString();
    EXPECT_EQ(titles.value(order - 1), "С&ервис");
    EXPECT_EQ(titles.value(order + 1), "&Окно");

    // A sample model listed, for the record of how it looks.
    Order->SelectCategoryAndModel("Датчики давления", "ПДМ-11");
    QApplication::processEvents();
    QDir().mkpath(QStringLiteral(DRAVONEL_SCREENSHOT_DIR));
    form->grab().save(QStringLiteral(DRAVONEL_SCREENSHOT_DIR "/ordering-information-main-window.png"));

    form->MdiArea->closeAllSubWindows();
    QApplication::processEvents();
    EXPECT_EQ(Order, nullptr);
    EXPECT_EQ(form->ChildWindowCount, 0);
    EXPECT_FALSE(Item(*form, "MOrderInfo")->isChecked());
    EXPECT_FALSE(MenuTitles(*form).contains("Заказ"));
    EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join("\n").toStdString();
}

// The temperature dialog's "СО..." reaches the save-to-specification dialog through the runner
// the application installs; without it the button stays hidden.
TEST_F(Wiring, TemperatureDialogSavesThroughTheSpecificationDialog) {
    TForm2::SetDialogSpecRunner({});
    auto form = Open();
    TForm2::SpecRunner installed = TForm2::SetDialogSpecRunner({});
    EXPECT_TRUE(static_cast<bool>(installed));
}
