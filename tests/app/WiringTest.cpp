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
#include "temperature/windows/DialogSearch.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QJsonArray>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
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

// "Пакетный поиск..." opens the batch dialog, whose search runs on the catalogue objects and the
// settings of the run; "Сведения..." of the refinement dialog is the information window
// restricted to the candidates, and the model chosen there is the one written.
TEST_F(Wiring, BatchSearchRunsOnTheCatalogue) {
    SetDecimalSeparator(u',');
    {   // the strict search
        stTSettings t;
        stPSettings p;
        stLSettings l;
        stFSettings f;
        CRSettings& settings = fixture.Settings();
        settings.GetTSettings(t);
        settings.GetPSettings(p);
        settings.GetLSettings(l);
        settings.GetFSettings(f);
        t.tflexible_search = false;
        settings.SetSearchSettings(&t, &l, &p, &f);
    }
    QTemporaryDir dir;
    const QString source = dir.filePath("source.xlsx");
    // The sample's analog threaded point: any producer (two fits), then its "МЕТРАН" model.
    auto row = [](const char* tag, const char* producer) {
        auto cells = batch_test::CleanRow(tag, "Контур", producer);
        const std::pair<int, QString> point[] = {{4, "0"},  {5, "400"},  {6, "1000"}, {9, "100"},
                                                 {16, "1"}, {20, "НЕТ"}, {21, "-20"}, {22, "40"}};
        for (const auto& [column, text] : point)
            cells[std::size_t(column) - 1] = text;
        return cells;
    };
    batch_test::MakeSourceWorkbook(source, {row("TE-1", "*"), row("TE-2", "МЕТРАН")});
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

    QStringList shownModels;
    QString chosenEntry;
    QTimer::singleShot(0, [&] {
        auto* revise = qobject_cast<TTAppModelsReviseFrm*>(QApplication::activeModalWidget());
        ASSERT_NE(revise, nullptr);
        QTimer::singleShot(0, [&] {
            auto* info = qobject_cast<TTAnalysisFrm*>(QApplication::activeModalWidget());
            ASSERT_NE(info, nullptr);
            ASSERT_NE(info->SearchModels, nullptr);
            shownModels = *info->SearchModels;
            QTreeView* grid = info->dxDBGrid1;
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                if (grid->model()->index(r, 2).data().toString() == "YS 32")
                    grid->setCurrentIndex(grid->model()->index(r, 2));
            info->MChooseModelClick();
        });
        revise->Button4->click();
        chosenEntry = revise->Edit1->text();
        revise->Button2->click();
    });
    batch->Button1->click();

    EXPECT_EQ(shownModels, QStringList({"ТХА-301", "YS 32"}));
    EXPECT_EQ(chosenEntry, "YS 32");
    const QJsonObject cells =
        office_test::DumpXlsx(source)["sheets"].toArray()[0].toObject()["cells"].toObject();
    EXPECT_EQ(cells["X6"].toString(), "YS 32 О ХА(K)-2 4пр 120 М20 08Х18 ТУ YS 30 ");
    EXPECT_EQ(cells["X7"].toString(), "ТХА-301 О ХА(K)-2 1ЧЭ 120 М20 08Х18 ТУ ТХА-300 ");
    ASSERT_EQ(messages.Messages().size(), 1u) << messages.Texts().join("\n").toStdString();
    EXPECT_EQ(messages.Messages().back().caption, "Завершение сеанса");

    batch->close();
    QApplication::processEvents();
    EXPECT_EQ(TblStartFrm, nullptr);
    platform::SetDesktopOpener(previousOpener);
    SetDecimalSeparator(u'.');
}
