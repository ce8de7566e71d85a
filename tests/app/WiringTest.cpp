#include "BatchTestSupport.h"
#include "ShellFixture.h"
#include "app/Wiring.h"
#include "batch/windows/ModelsReviseForm.h"
#include "batch/windows/TblStartForm.h"
#include "ordering/windows/OrderWindow.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "platform/OfficeTestSupport.h"
#include "platform/System.h"
#include "shell/MainForm.h"
#include "temperature/windows/AnalysisWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QJsonArray>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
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

// "Пакетный поиск..." opens the batch dialog, whose search runs on the catalogue objects and the
// settings of the run.
TEST_F(Wiring, BatchSearchRunsOnTheCatalogue) {
    SetDecimalSeparator(u',');
    QTemporaryDir dir;
    const QString source = dir.filePath("source.xlsx");
    batch_test::MakeSourceWorkbook(source, {batch_test::CleanRow("TE-1", "Контур", "ТЕСЕЙ")});
    SourceTableName = source;
    BatchSpecDocumentName.clear();
    auto previousOpener = platform::SetDesktopOpener([](const QString&) { return true; });

    auto form = Open();
    ASSERT_TRUE(Item(*form, "MAuto")->isEnabled());
    Item(*form, "MAuto")->trigger();
    ASSERT_NE(TblStartFrm, nullptr);
    TTblStartFrm* batch = TblStartFrm;
    EXPECT_TRUE(batch->isVisible());
    EXPECT_EQ(batch->windowModality(), Qt::ApplicationModal);
    batch->Button1->click();

    const QJsonObject cells =
        office_test::DumpXlsx(source)["sheets"].toArray()[0].toObject()["cells"].toObject();
    EXPECT_FALSE(cells.contains("X6"));
    ASSERT_EQ(messages.Messages().size(), 1u) << messages.Texts().join("\n").toStdString();
    EXPECT_EQ(messages.Messages().back().caption, "Завершение сеанса");

    batch->close();
    QApplication::processEvents();
    EXPECT_EQ(TblStartFrm, nullptr);
    platform::SetDesktopOpener(previousOpener);
    SetDecimalSeparator(u'.');
}
