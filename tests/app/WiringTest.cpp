#include "app/Wiring.h"
#include "BatchTestSupport.h"
#include "DialogPoint.h"
#include "ShellFixture.h"
#include "SpecDocxSupport.h"
#include "app/Services.h"
#include "batch/windows/ModelsReviseForm.h"
#include "batch/windows/SaveToSpecForm.h"
#include "batch/windows/SpecRecordForm.h"
#include "batch/windows/SpecWindowSupport.h"
#include "batch/windows/TblStartForm.h"
#include "catalogue/DravBuffer.h"
#include "catalogue/ServiceBase.h"
#include "catalogue/TemperatureBase.h"
#include "ordering/windows/CriteriaWindow.h"
#include "ordering/windows/OrderWindow.h"
#include "platform/gui/Gui.h"
#include "platform/core/Messages.h"
#include "platform/core/Numbers.h"
#include "platform/OfficeTestSupport.h"
#include "platform/core/System.h"
#include "shell/ConnectionFiles.h"
#include "shell/Global.h"
#include "shell/MainForm.h"
#include "shell/SettingsForm.h"
#include "temperature/windows/AnalysisWindow.h"
#include "temperature/windows/DialogSearch.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QWindow>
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

// Clicks the button when it goes out of scope: a window closed whatever the steps before find.
struct ClickOnExit {
    QPushButton* button;
    ~ClickOnExit() { button->click(); }
};

// Oil at up to 400 °C, read at the place as well as in the control room.
void FillLocalDisplayPoint(TForm2& f) {
    FillPoint(f);
    Choose(f.ComboBox14, "да");
    f.Edit2->setText("400");
}

class Wiring : public ::testing::Test {
protected:
    void SetUp() override { fixture.UseSampleCatalogue(); }
    void TearDown() override { SetSpecDocumentName(QString()); }
    std::unique_ptr<TForm1> Open() {
        auto form = std::make_unique<TForm1>();
        services = &WireMainWindow(*form);
        form->setWindowState(Qt::WindowNoState);
        form->resize(1000, 680);
        form->show();
        QApplication::processEvents();
        return form;
    }
    ShellFixture fixture;
    platform::MessageRecorder messages;
    ApplicationServices* services = nullptr; // the main window's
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

// The temperature dialog's "СО..." reaches the save-to-specification dialog through the services
// the application gives it. The sample's thermocouple for a point that wants a local display is
// completed by a head transducer with an indicator and needs no thermowell: two rows per OK,
// written as often as OK is pressed, and the document remembered for the next opening.
// A database path confirmed in the settings dialog is read at once, no restart: the open
// ordering window's next read, the catalogue objects, the value lists and ConnectionString take
// the new file, and the models buffered from the old one are released.
TEST_F(Wiring, ConfirmedDatabasePathIsReadAtOnce) {
    auto form = Open();
    const BufferingResult run =
        BufferTemperatureModels(*TemperatureBase, CatalogueConnectionSettings(), nullptr);
    SetBufferedObjectCount(run.Objects);
    SetBufferedMemorySize(run.Bytes);
    ASSERT_TRUE(TemperatureBase->IsBuffered());
    Item(*form, "MOrderInfo")->trigger();
    QApplication::processEvents();
    ASSERT_NE(Order, nullptr);
    Order->SelectCategoryAndModel("Датчики давления", "ПДМ-11");
    ASSERT_EQ(Order->ComboModel->currentText(), "ПДМ-11");
    EXPECT_LT(Order->ComboModel->findText("ПДМ-НОВЫЙ"), 0);

    const QString other = fixture.Folder() + "/other.mdb";
    ASSERT_TRUE(QFile::copy(QStringLiteral(DRAVONEL_SAMPLE_CATALOGUE), other));
    QFile::setPermissions(other, QFile::ReadOwner | QFile::WriteOwner);
    testing_support::ExecuteSql(
        other, "INSERT INTO \"PressureModels\" (\"ModelName\", \"OCKey\") SELECT 'ПДМ-НОВЫЙ', "
               "\"OCKey\" FROM \"PressureModels\" WHERE \"ModelName\" = 'ПДМ-11';"
               "INSERT INTO \"TemperatureSensors__Threads\" (\"TemperatureModel\", \"Thread\") "
               "VALUES ('нет такого', 'K 9/9 новая');"
               "UPDATE \"TemperatureSensors\" SET \"TemperatureSensorModel\" = "
               "\"TemperatureSensorModel\" || '-Н';");
    QPointer<TSettingsFrm> settings = new TSettingsFrm(form.get());
    settings->findChild<QLineEdit*>("Edit7")->setText(other);
    settings->Button1->click();
    QApplication::processEvents();
    EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join("\n").toStdString();

    EXPECT_TRUE(GetConnectionString().contains("DBQ=" + other + ";"));
    EXPECT_FALSE(TemperatureBase->IsBuffered());
    EXPECT_EQ(GetBufferedObjectCount(), 0);
    EXPECT_EQ(GetBufferedMemorySize(), 0);
    Order->SelectCategoryAndModel("Датчики давления", "ПДМ-НОВЫЙ");
    EXPECT_EQ(Order->ComboModel->currentText(), "ПДМ-НОВЫЙ");
    platform::StringList models;
    TemperatureBase->GetSensorModelNames(models);
    ASSERT_FALSE(models.IsEmpty());
    for (const QString& model : models)
        EXPECT_TRUE(model.endsWith("-Н")) << model.toStdString();
    platform::StringList threads;
    ServiceBase->GetThreads(threads, 0);
    EXPECT_TRUE(threads.ToStringList().contains("K 9/9 новая"));
    form->MdiArea->closeAllSubWindows();
    QApplication::processEvents();
}

// Started on a catalogue path that leads nowhere, the tree has its four roots only; once the
// path is fixed in the settings, the tree lists the producers and series of the file at once.
TEST_F(Wiring, ATreeFilledAgainFromTheCatalogueFixedInTheSettings) {
    RSettings->SetBasePath(fixture.Folder() + "/nowhere.mdb");
    auto form = Open();
    const QStringList roots{"Температура", "Давление", "Уровень", "Расход"};
    EXPECT_EQ(form->NodeTexts(), roots);
    EXPECT_FALSE(messages.Messages().empty());

    // The dialog's lists cannot be read from the file named either.
    QPointer<TSettingsFrm> settings = new TSettingsFrm(form.get());
    messages.Clear();
    settings->findChild<QLineEdit*>("Edit7")->setText(fixture.CatalogueFile());
    settings->Button1->click();
    QApplication::processEvents();
    EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join("\n").toStdString();
    const QStringList nodes = form->NodeTexts();
    EXPECT_GT(nodes.size(), roots.size());
    EXPECT_TRUE(nodes.contains("Метран"));
    EXPECT_EQ(form->TreeView->topLevelItemCount(), 4);
    EXPECT_TRUE(form->TreeView->topLevelItem(3)->isExpanded());
    // A click on a node of the new tree opens its window.
    form->TreeView->setCurrentItem(form->NodeAt(1));
    emit form->TreeView->itemClicked(form->NodeAt(1), 0);
    QApplication::processEvents();
    EXPECT_EQ(form->ChildWindowCount, 1);
    form->MdiArea->closeAllSubWindows();
    QApplication::processEvents();
}

// The temperature search dialog, run over the main window with a maximised child behind it,
// takes mouse clicks: a click on "Поиск" checks the empty request, a click on "Выход" ends it.
class SearchDialogOverAChild : public Wiring, public ::testing::WithParamInterface<const char*> {};

TEST_P(SearchDialogOverAChild, TakesTheMouse) {
    auto form = Open();
    const QString child = QString::fromLatin1(GetParam());
    if (!child.isEmpty()) {
        Item(*form, child.toLatin1().constData())->trigger();
        QApplication::processEvents();
        ASSERT_NE(form->MdiArea->activeSubWindow(), nullptr);
        EXPECT_TRUE(form->MdiArea->activeSubWindow()->isMaximized());
    }
    bool shown = false;
    QStringList said;
    QTimer::singleShot(0, [&] {
        auto* search = qobject_cast<TForm2*>(QApplication::activeModalWidget());
        ASSERT_NE(search, nullptr);
        const ClickOnExit close{search->Button5};
        shown = QTest::qWaitForWindowExposed(search);
        QTest::mouseClick(search->Button4, Qt::LeftButton);
        said = messages.Texts();
        QTest::mouseClick(search->Button5, Qt::LeftButton);
    });
    Item(*form, "MTDialog")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(said, QStringList({"Для продолжения работы должны быть указаны\nвсе требования к "
                                 "средству измерения!"}));
    EXPECT_EQ(Form2, nullptr);
    form->MdiArea->closeAllSubWindows();
    QApplication::processEvents();
}

INSTANTIATE_TEST_SUITE_P(Children, SearchDialogOverAChild,
                         ::testing::Values("MGroupT", "MOrderInfo", ""));

TEST_F(Wiring, TemperatureDialogSavesThroughTheSpecificationDialog) {
    SetSpecDocumentName(QString());
    QTemporaryDir dir;
    const QString spec = dir.filePath("spec.docx");
    spec_test::CopyTemplate(spec);
    auto form = Open();
    services->Batch.ChooseSpecFile = [&spec](QWidget*, const QString&, const QString&,
                                             QString& name) {
        name = spec;
        return true;
    };
    ASSERT_TRUE(Item(*form, "MTDialog")->isEnabled());

    QStringList results;
    QStringList checks;
    QString shownPath;
    QStringList secondOpening;
    QTimer::singleShot(0, [&] {
        auto* search = qobject_cast<TForm2*>(QApplication::activeModalWidget());
        ASSERT_NE(search, nullptr);
        const ClickOnExit close{search->Button5};
        FillLocalDisplayPoint(*search);
        search->Button4->click();
        for (int i = 0; i < search->ListBox1->count(); ++i)
            results << search->ListBox1->item(i)->text();
        ASSERT_EQ(results, QStringList({"1    ТХА-301, нормирующий преобразователь TT 204",
                                        "2    JT-Pt 120", "3    RX 63"}));
        search->ListBox1->setCurrentRow(0);
        search->ListBox1DblClick();
        ASSERT_TRUE(search->Button9->isEnabled() && search->Button9->isVisible());

        QTimer::singleShot(0, [&] {
            auto* save = qobject_cast<TForm6*>(QApplication::activeModalWidget());
            ASSERT_NE(save, nullptr);
            const ClickOnExit cancel{save->Button2};
            EXPECT_FALSE(search->isVisible());
            EXPECT_EQ(save->QuantityKind, 1);
            EXPECT_EQ(save->RangeMin, "0");
            EXPECT_EQ(save->RangeMax, "400");
            EXPECT_TRUE(save->Edit2->text().isEmpty());
            EXPECT_FALSE(save->CheckBox1->isChecked());
            // Each check stops OK with its message until the next input is given.
            save->Button1->click(); // no document chosen yet
            save->Button4->click();
            const std::pair<const char*, const char*> inputs[] = {
                {"", ""},
                {"", "Температура масла"},
                {"PT-401", "Температура масла"},
                {"T", "Температура масла"},
                {"T-401", "Температура масла\nпосле подогревателя"},
                {"T-401", "Температура масла\nпосле подогревателя"}};
            for (const auto& [position, name] : inputs) {
                save->Edit1->setText(QString::fromUtf8(position));
                save->RichEdit1->setPlainText(QString::fromUtf8(name));
                save->Button1->click();
            }
            checks = messages.Texts();
            shownPath = save->Edit2->text();
            save->CheckBox1->setChecked(true);
        });
        search->Button9->click();
        EXPECT_TRUE(search->isVisible());

        QTimer::singleShot(0, [&] {
            auto* save = qobject_cast<TForm6*>(QApplication::activeModalWidget());
            ASSERT_NE(save, nullptr);
            secondOpening << save->SpecPath << save->Edit2->text()
                          << (save->CheckBox1->isChecked() ? "ticked" : "clear")
                          << save->Edit1->text();
            save->Button2->click();
        });
        search->Button9->click();
    });
    Item(*form, "MTDialog")->trigger();

    const QString written = "Запись в спецификацию завершена!";
    EXPECT_EQ(checks,
              QStringList({"Файл с указанным именем не существует!",
                           "Не указано наименование контура!", "Не указана позиция контура!",
                           "Первая буква позиционного обозначения контура\n должна быть "
                           "буквой T",
                           "Позиционное обозначение контура\n не содержит ни одной цифры!", written,
                           written}));
    EXPECT_TRUE(shownPath.endsWith("/spec.docx")) << shownPath.toStdString();
    EXPECT_EQ(secondOpening, QStringList({spec, shownPath, "ticked", ""}));
    EXPECT_EQ(GetSpecDocumentName(), spec);

    // python-docx reads the template's two rows, then per OK the position and loop-name headings,
    // the sensor and its transducer, and the empty row the table ends in.
    const QString position = "T-401";
    const QString heading = "Температура масла\nпосле подогревателя 0...400 C";
    const QStringList sensor = {
        "TE401",
        "Преобразователь термоэлектрический ТХА-301 \nНСХ ХА, класс допуска 2 \nДиапазон "
        "преобразования 0...400 °C, рабочий диапазон -40...1100 °C \nМонтажная длина 120 мм "
        "\nОбщепромышленное исполнение \nУсловное давление PN 16 \nКлиматическое исполнение У2 "
        "\nПоставляется с нормирующим преобразователем \n",
        "ТХА-301 О ХА(K)-2 1ЧЭ 120 М20 08Х18 НП-Г ТУ ТХА-300 ",
        "",
        "АО «Метран-Термо»",
        "шт.",
        "1",
        "",
        ""};
    const QStringList transducer = {
        "",
        "Нормирующий преобразователь к поз. TE401\nПреобразователь температуры YT-40 для монтажа "
        "в головку \nдиапазон 0...400 °C \nвыход 4-20 мА \n",
        "YT40-I D N /LCD /4W ",
        "",
        "ООО «Йокогава Инструментс Евразия»",
        "шт.",
        "1",
        "",
        ""};
    auto only = [](int column, const QString& text) {
        QStringList row(9);
        row[column - 1] = text;
        return row;
    };
    const QList<QStringList> expected = {only(2, position), only(2, heading), sensor, transducer,
                                         only(2, position), only(2, heading), sensor, transducer,
                                         QStringList(9)};
    const QJsonArray rows = spec_test::Dump(spec)["rows"].toArray();
    ASSERT_EQ(rows.size(), 2 + expected.size());
    for (int r = 0; r < expected.size(); ++r) {
        const QJsonArray cells = rows[2 + r].toArray();
        ASSERT_EQ(cells.size(), 9);
        const bool positionRow = expected[r][1] == position, headingRow = expected[r][1] == heading;
        for (int c = 0; c < 9; ++c) {
            const QJsonObject cell = cells[c].toObject();
            EXPECT_EQ(cell["text"].toString(), expected[r][c])
                << "row " << r + 3 << ", column " << c + 1;
            EXPECT_EQ(cell["bold"].toBool(), positionRow && c == 1) << r + 3 << "," << c + 1;
            EXPECT_FALSE(cell["underline"].toBool());
            // Only written cells are aligned: by column, the loop name centred.
            const bool dataRow = expected[r] == sensor || expected[r] == transducer;
            const bool aligned = dataRow ? c != 3 && c < 7 : (positionRow || headingRow) && c == 1;
            if (aligned) {
                EXPECT_EQ(cell["align"].toString(),
                          headingRow || c == 0 || c == 5 || c == 6 ? "center" : "left")
                    << r + 3 << "," << c + 1;
            }
        }
    }
    EXPECT_EQ(messages.Texts(), checks); // nothing more was said at the second opening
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

// --- The shell's dialogs and windows, opened from every place and closed every way -----------

namespace {

enum class Dialog { Settings, TemperatureSearch, Batch };

// Runs `inside` while the dialog is open, opened from the main window as a user opens it, and
// closes the dialog afterwards with its cancel or exit button.
void WhileOpen(TForm1& form, Dialog dialog, const std::function<void(QDialog&)>& inside) {
    switch (dialog) {
    case Dialog::Settings:
        QTimer::singleShot(0, [&] {
            auto* settings = qobject_cast<TSettingsFrm*>(QApplication::activeModalWidget());
            ASSERT_NE(settings, nullptr);
            const ClickOnExit close{settings->Button2};
            inside(*settings);
        });
        Item(form, "MSettings")->trigger();
        break;
    case Dialog::TemperatureSearch:
        QTimer::singleShot(0, [&] {
            auto* search = qobject_cast<TForm2*>(QApplication::activeModalWidget());
            ASSERT_NE(search, nullptr);
            const ClickOnExit close{search->Button5};
            inside(*search);
        });
        Item(form, "MTDialog")->trigger();
        break;
    case Dialog::Batch: {
        Item(form, "MAuto")->trigger();
        QPointer<TTblStartFrm> batch = TblStartFrm;
        ASSERT_NE(batch, nullptr);
        inside(*batch);
        if (batch)
            batch->close();
        break;
    }
    }
    QApplication::processEvents();
}

enum class Closing { Ok, Cancel, Escape, CloseBox };

// A key pressed in the window where its focus is, and through the shortcuts first, as typed.
void PressKey(QWidget& window, Qt::Key key) {
    QWidget* focus = window.focusWidget();
    QTest::keyClick(focus ? focus : &window, key);
}

struct SettingsOpening {
    const char* name;
    // Where "Настройки..." or "Параметры..." is pressed: the main window (null) or a dialog.
    std::optional<Dialog> from;
    bool toolButton;
    Closing closing;
};

class SettingsOpenings : public Wiring, public ::testing::WithParamInterface<SettingsOpening> {};

} // namespace

// Each opener of the settings dialog, each way of closing it: the dialog frees itself, the
// opening dialog comes back, the program goes on, and only "ОК" stores the change made.
TEST_P(SettingsOpenings, FreeTheDialogAndKeepTheProgram) {
    const SettingsOpening& c = GetParam();
    const bool flexibleBefore = fixture.Settings().GetTFlexibleSearch();
    auto form = Open();
    QPointer<TSettingsFrm> settings;
    int page = -1;
    auto closeSettings = [&] {
        QTimer::singleShot(0, [&] {
            settings = qobject_cast<TSettingsFrm*>(QApplication::activeModalWidget());
            ASSERT_NE(settings, nullptr);
            EXPECT_EQ(SettingsFrm, settings.data());
            page = settings->PageControl1->currentIndex();
            auto* flexible = settings->findChild<QCheckBox*>("CheckBox6");
            flexible->setChecked(!flexible->isChecked());
            switch (c.closing) {
            case Closing::Ok: settings->Button1->click(); break;
            case Closing::Cancel: settings->Button2->click(); break;
            case Closing::Escape: PressKey(*settings, Qt::Key_Escape); break;
            case Closing::CloseBox: settings->close(); break;
            }
        });
    };
    bool openerShownAgain = false;
    if (!c.from) {
        closeSettings();
        if (c.toolButton)
            form->SpeedButton[9]->click();
        else
            Item(*form, "MSettings")->trigger();
    } else {
        WhileOpen(*form, *c.from, [&](QDialog& opener) {
            closeSettings();
            opener.findChild<QPushButton*>(*c.from == Dialog::Batch ? "Button5" : "Button6")
                ->click();
            openerShownAgain = opener.isVisible();
        });
        EXPECT_TRUE(openerShownAgain);
    }
    QApplication::processEvents();
    EXPECT_EQ(page, 0);
    EXPECT_TRUE(settings.isNull());
    EXPECT_EQ(SettingsFrm, nullptr);
    EXPECT_EQ(fixture.Settings().GetTFlexibleSearch(),
              c.closing == Closing::Ok ? !flexibleBefore : flexibleBefore);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    , SettingsOpenings,
    ::testing::Values(
        SettingsOpening{"MenuOk", {}, false, Closing::Ok},
        SettingsOpening{"MenuCancel", {}, false, Closing::Cancel},
        SettingsOpening{"MenuEscape", {}, false, Closing::Escape},
        SettingsOpening{"MenuCloseBox", {}, false, Closing::CloseBox},
        SettingsOpening{"ToolButtonOk", {}, true, Closing::Ok},
        SettingsOpening{"ToolButtonEscape", {}, true, Closing::Escape},
        SettingsOpening{"TemperatureSearchOk", Dialog::TemperatureSearch, false, Closing::Ok},
        SettingsOpening{"TemperatureSearchCancel", Dialog::TemperatureSearch, false,
                        Closing::Cancel},
        SettingsOpening{"TemperatureSearchEscape", Dialog::TemperatureSearch, false,
                        Closing::Escape},
        SettingsOpening{"TemperatureSearchCloseBox", Dialog::TemperatureSearch, false,
                        Closing::CloseBox},
        SettingsOpening{"BatchOk", Dialog::Batch, false, Closing::Ok},
        SettingsOpening{"BatchCancel", Dialog::Batch, false, Closing::Cancel},
        SettingsOpening{"BatchEscape", Dialog::Batch, false, Closing::Escape},
        SettingsOpening{"BatchCloseBox", Dialog::Batch, false, Closing::CloseBox}),
    [](const auto& p) { return std::string(p.param.name); });

namespace {

QWidget* ShownHelpWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "HelpWindow" && w->isVisible())
            return w;
    return nullptr;
}

// Whether the window system's clicks reach the window: a modal dialog blocks those of every
// window that is not its own.
bool TakesClicks(QWidget& window) {
    struct Counter : QObject {
        QWidget* window;
        int presses = 0;
        explicit Counter(QWidget* w) : window(w) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
                static_cast<QWidget*>(watched)->window() == window)
                ++presses;
            return false;
        }
    } counter(&window);
    qApp->installEventFilter(&counter);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, window.rect().center());
    qApp->removeEventFilter(&counter);
    return counter.presses > 0;
}

// The windows as the window system stacks them, later ones above, each framed and titled.
QImage Stacked(const QList<QWidget*>& windows) {
    const int title = 18;
    QRect all;
    for (QWidget* w : windows)
        all |= w->geometry().adjusted(-1, -title, 1, 1);
    QImage image(all.size(), QImage::Format_RGB32);
    image.fill(QColor(90, 90, 90));
    QPainter painter(&image);
    for (QWidget* w : windows) {
        const QRect frame = w->geometry().adjusted(-1, -title, 1, 1).translated(-all.topLeft());
        painter.fillRect(frame, QColor(60, 90, 150));
        painter.setPen(Qt::white);
        painter.drawText(frame.adjusted(6, 0, 0, 0).topLeft() + QPoint(0, title - 5),
                         w->windowTitle());
        painter.drawPixmap(w->geometry().topLeft() - all.topLeft(), w->grab());
    }
    return image;
}

std::string DialogName(Dialog dialog) {
    switch (dialog) {
    case Dialog::Settings: return "Settings";
    case Dialog::TemperatureSearch: return "TemperatureSearch";
    case Dialog::Batch: return "Batch";
    }
    return {};
}

class HelpFromDialogs : public Wiring, public ::testing::WithParamInterface<Dialog> {
protected:
    void SetUp() override {
        Wiring::SetUp();
        // The program's own help pages, in the application folder of the test.
        QDir().mkpath(platform::HelpFolder());
        const QDir pages(QStringLiteral(DRAVONEL_RUNTIME_FOLDER "/Help"));
        for (const QString& page : pages.entryList(QDir::Files))
            QFile::copy(pages.filePath(page), platform::HelpFolder() + "/" + page);
        previousViewer = platform::SetHelpViewer({});
        platform::InstallDesktopServices();
    }
    void TearDown() override {
        platform::SetHelpViewer(previousViewer);
        Wiring::TearDown();
    }
    platform::HelpViewer previousViewer;
};

} // namespace

// F1 in a modal dialog shows help above the dialog, usable and closable while the dialog stays
// open, also when the help window was already open behind it from the main window.
TEST_P(HelpFromDialogs, HelpIsTheDialogsOwnWindow) {
    auto form = Open();
    Item(*form, "MInfoHelp")->trigger();
    QWidget* help = ShownHelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->windowHandle()->transientParent(), form->windowHandle());

    bool inside = false;
    WhileOpen(*form, GetParam(), [&](QDialog& dialog) {
        inside = true;
        EXPECT_FALSE(TakesClicks(*help)); // behind the dialog, blocked
        PressKey(dialog, Qt::Key_F1);
        QPointer<QWidget> shown = ShownHelpWindow();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->windowHandle()->transientParent(), dialog.windowHandle());
        EXPECT_TRUE(TakesClicks(*shown));
        if (GetParam() == Dialog::Settings) {
            QDir().mkpath(QStringLiteral(DRAVONEL_SCREENSHOT_DIR));
            Stacked({form.get(), &dialog, shown.data()})
                .save(QStringLiteral(DRAVONEL_SCREENSHOT_DIR "/help-over-dialog.png"));
        }
        shown->close();
        QApplication::processEvents();
        EXPECT_TRUE(shown.isNull());
        EXPECT_TRUE(dialog.isVisible());
    });
    EXPECT_TRUE(inside);
    EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(, HelpFromDialogs,
                         ::testing::Values(Dialog::Settings, Dialog::TemperatureSearch,
                                           Dialog::Batch),
                         [](const auto& p) { return DialogName(p.param); });

namespace {

// Offscreen there is no window manager; this is the stacking one applies: a window kept on top
// above every other, else the window shown later above the one shown before it (a dialog or a
// tool window comes after the window it belongs to).
QWindow* WindowOnTopAt(const QPoint& global) {
    QWindow* top = nullptr;
    bool topKeptOnTop = false;
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        if (!w->isVisible() || !w->frameGeometry().contains(global))
            continue;
        const bool keptOnTop = w->flags().testFlag(Qt::WindowStaysOnTopHint);
        if (keptOnTop || !topKeptOnTop) {
            top = w;
            topKeptOnTop = keptOnTop;
        }
    }
    return top;
}

// The widget a click at a point of the screen reaches, handed by the window system to the window
// on top there; the click itself goes no further. Null when a modal dialog blocks that window.
QWidget* ClickedAt(const QPoint& global) {
    struct Catcher : QObject {
        QWidget* pressed = nullptr;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (!watched->isWidgetType() || (event->type() != QEvent::MouseButtonPress &&
                                             event->type() != QEvent::MouseButtonRelease))
                return false;
            if (event->type() == QEvent::MouseButtonPress && !pressed)
                pressed = static_cast<QWidget*>(watched);
            return true;
        }
    } catcher;
    QWindow* window = WindowOnTopAt(global);
    if (!window)
        return nullptr;
    qApp->installEventFilter(&catcher);
    QTest::mouseClick(window, Qt::LeftButton, {}, window->mapFromGlobal(global));
    qApp->removeEventFilter(&catcher);
    return catcher.pressed;
}

struct DialogControls {
    Dialog dialog;
    QStringList controls;
};

void PrintTo(const DialogControls& c, std::ostream* os) {
    *os << DialogName(c.dialog) << " " << c.controls.join(", ").toStdString();
}

class CriteriaWindowOverADialog : public Wiring,
                                  public ::testing::WithParamInterface<DialogControls> {};

} // namespace

// The criteria window left open over the temperature information window, a modal dialog of the
// program opened: where the criteria window lies over the dialog's controls, the dialog is on top
// and takes the clicks. The criteria window stays open, a tool window of the main window.
TEST_P(CriteriaWindowOverADialog, TheDialogTakesTheClicks) {
    auto form = Open();
    Item(*form, "MOrderInfo")->trigger();
    ASSERT_NE(Order, nullptr);
    Order->SelectCategoryAndModel("Датчики давления", "RX-720");
    QTreeView* options = Order->dxDBOrders; // the row "Exd"
    options->setCurrentIndex(options->model()->index(0, 0, options->model()->index(1, 0)));
    Order->MCriterionsClick();
    QPointer<TOptionUse> criteria = Order->CriteriaWindow.data();
    ASSERT_FALSE(criteria.isNull());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(criteria));
    criteria->resize(420, 350);
    form->MGroupTClick();
    QApplication::processEvents();
    EXPECT_EQ(criteria->windowHandle()->transientParent(), form->windowHandle());

    QStringList reached;
    WhileOpen(*form, GetParam().dialog, [&](QDialog& dialog) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        for (const QString& name : GetParam().controls) {
            auto* control = dialog.findChild<QWidget*>(name);
            ASSERT_NE(control, nullptr) << name.toStdString();
            const QPoint at = control->mapToGlobal(control->rect().center());
            criteria->move(at - QPoint(60, 60));
            QApplication::processEvents();
            ASSERT_TRUE(criteria->frameGeometry().contains(at));
            const QWidget* clicked = ClickedAt(at);
            reached << (clicked ? clicked->objectName() : QStringLiteral("(lost)"));
        }
        EXPECT_TRUE(criteria->isVisible());
    });
    EXPECT_EQ(reached, GetParam().controls);
    ASSERT_FALSE(criteria.isNull());
    EXPECT_TRUE(criteria->isVisible());
    EXPECT_EQ(criteria->windowHandle()->transientParent(), form->windowHandle());
    form->MdiArea->closeAllSubWindows();
    QApplication::processEvents();
    EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(, CriteriaWindowOverADialog,
                         ::testing::Values(DialogControls{Dialog::TemperatureSearch,
                                                          {"ComboBox14", "Button5"}},
                                           DialogControls{Dialog::Settings, {"Button1"}},
                                           DialogControls{Dialog::Batch, {"Button2"}}),
                         [](const auto& p) { return DialogName(p.param.dialog); });

// Escape in the temperature information window, wherever its focus is, leaves it shown in its
// frame, where the tree and the menu find it; it still closes whole, by its close box and by its
// frame's menu, and opens again. In the choice window, a dialog of its own, Escape cancels.
TEST_F(Wiring, EscapeLeavesTheInformationWindowShownAndCancelsTheChoice) {
    auto form = Open();
    const auto clickNode = [&](const QString& text) {
        QTreeWidgetItem* node = form->NodeAt(int(form->NodeTexts().indexOf(text)));
        ASSERT_NE(node, nullptr) << text.toStdString();
        form->TreeView->setCurrentItem(node);
        emit form->TreeView->itemClicked(node, 0);
        QApplication::processEvents();
    };
    const auto shown = [&](TTAnalysisFrm* w) {
        QMdiSubWindow* frame = form->MdiArea->activeSubWindow();
        return TAnalysisFrm == w && frame && frame->widget() == w && frame->isVisible() &&
               w->isVisible();
    };
    const auto focusedProducer = [](TTAnalysisFrm* w) {
        const QModelIndex current = w->dxDBGrid1->currentIndex();
        return current.siblingAtColumn(0).data().toString();
    };
    enum Closing { CloseBox, FrameMenu };
    for (Closing closing : {CloseBox, FrameMenu}) {
        SCOPED_TRACE(closing);
        const QString first = closing == CloseBox ? "JUMO" : "Wika";
        const QString second = closing == CloseBox ? "Rosemount" : "Yokogawa";
        clickNode(first);
        TTAnalysisFrm* w = TAnalysisFrm;
        ASSERT_NE(w, nullptr);
        QMdiSubWindow* frame = form->MdiArea->activeSubWindow();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(focusedProducer(w), first);
        w->dxDBGrid1->setCurrentIndex(w->dxDBGrid1->model()->index(4, 2));
        for (QWidget* focus :
             QList<QWidget*>{w->dxDBGrid1, w->findChild<QWidget*>("dxDBGrid2"), w}) {
            ASSERT_NE(focus, nullptr);
            focus->setFocus();
            QTest::keyClick(focus, Qt::Key_Escape);
            QApplication::processEvents();
            EXPECT_TRUE(shown(w)) << focus->objectName().toStdString();
        }
        clickNode(second);
        EXPECT_TRUE(shown(w));
        EXPECT_EQ(focusedProducer(w), second);
        form->MGroupTClick();
        EXPECT_TRUE(shown(w));

        QPointer<QMdiSubWindow> gone = frame;
        if (closing == CloseBox) {
            frame->close();
        } else {
            QMenu* menu = frame->systemMenu();
            ASSERT_NE(menu, nullptr);
            ASSERT_FALSE(menu->actions().isEmpty());
            menu->actions().last()->trigger(); // "Close", last in every frame's menu
        }
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(gone.isNull());
        EXPECT_EQ(TAnalysisFrm, nullptr);
        EXPECT_EQ(form->ChildWindowCount, 0);
        EXPECT_TRUE(form->MdiArea->subWindowList().isEmpty());
    }
    form->MGroupTClick();
    ASSERT_NE(TAnalysisFrm, nullptr);
    EXPECT_TRUE(shown(TAnalysisFrm));
    form->MdiArea->closeAllSubWindows();
    QApplication::processEvents();

    // The choice window of a search, modal: Escape ends it with no model chosen.
    bool closedByEscape = false;
    QTimer::singleShot(0, [&] {
        auto* choice = qobject_cast<TTAnalysisFrm*>(QApplication::activeModalWidget());
        ASSERT_NE(choice, nullptr);
        const struct Closer {
            TTAnalysisFrm* w;
            ~Closer() { w->reject(); }
        } closer{choice};
        choice->dxDBGrid1->setCurrentIndex(choice->dxDBGrid1->model()->index(0, 2));
        choice->dxDBGrid1->setFocus();
        QTest::keyClick(choice->dxDBGrid1, Qt::Key_Escape);
        closedByEscape = !choice->isVisible();
    });
    EXPECT_EQ(services->Batch.ModelInformation({"JT-Pt 110", "RX 61"}), QString());
    EXPECT_TRUE(closedByEscape);
    EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join("\n").toStdString();
}

// F1 answers with the help of the window it is pressed in: the ordering window and its criteria
// window their own topic, the tree and the empty frame the main window's contents.
TEST_F(Wiring, F1IsTheHelpOfTheWindowItIsPressedIn) {
    QList<int> topics;
    auto previous = platform::SetHelpViewer([&](const QString&, int topic) { topics << topic; });
    QDir().mkpath(platform::HelpFolder());
    QFile index(platform::HelpFolder() + "/index.html");
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.close();
    auto form = Open();
    Item(*form, "MOrderInfo")->trigger();
    ASSERT_NE(Order, nullptr);
    Order->SelectCategoryAndModel("Датчики давления", "ПДМ-11");
    QApplication::setActiveWindow(form.get());
    Order->dxDBOrders->setFocus();
    QApplication::processEvents();
    auto pressF1 = [&](QWidget* in) {
        QTest::keyClick(in, Qt::Key_F1);
        QApplication::processEvents();
        return topics.isEmpty() ? -1 : topics.takeLast();
    };
    EXPECT_EQ(pressF1(Order->dxDBOrders), HelpTopic::OrderInfo);

    Order->dxDBOrders->setCurrentIndex(Order->dxDBOrders->model()->index(
        0, 0, Order->dxDBOrders->model()->index(0, 0)));
    Order->MOdPCritsClick();
    QPointer<TOptionUse> criteria = Order->CriteriaWindow;
    ASSERT_NE(criteria, nullptr);
    QApplication::setActiveWindow(criteria);
    criteria->dxDBUse->setFocus();
    EXPECT_EQ(pressF1(criteria->dxDBUse), HelpTopic::Criteria);
    criteria->close();

    QApplication::setActiveWindow(form.get());
    form->TreeView->setFocus();
    EXPECT_EQ(pressF1(form->TreeView), HelpTopic::Contents);
    form->MdiArea->closeAllSubWindows();
    QApplication::processEvents();
    EXPECT_EQ(pressF1(form->focusWidget() ? form->focusWidget() : form.get()),
              HelpTopic::Contents);
    EXPECT_TRUE(topics.isEmpty());
    platform::SetHelpViewer(previous);
}

// The Window menu's entry of the ordering window shows it in front of the other children, also
// after cascading left it behind them.
TEST_F(Wiring, WindowMenuEntryBringsTheOrderingWindowToTheFront) {
    auto form = Open();
    Item(*form, "MOrderInfo")->trigger();
    ASSERT_NE(Order, nullptr);
    QMdiSubWindow* ordering = form->MdiArea->activeSubWindow();
    ASSERT_EQ(ordering->widget(), Order);
    form->MGroupTClick();
    QMdiSubWindow* information = form->MdiArea->activeSubWindow();
    ASSERT_NE(information, ordering);
    form->MTileCascadeClick();
    form->MdiArea->setActiveSubWindow(information);
    QApplication::processEvents();

    QAction* entry = nullptr;
    for (QAction* a : form->WindowMenu->actions())
        if (a->text() == "1 Информация для заказа")
            entry = a;
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    QApplication::processEvents();
    EXPECT_EQ(form->MdiArea->activeSubWindow(), ordering);
    EXPECT_EQ(form->MdiArea->subWindowList(QMdiArea::StackingOrder).last(), ordering);
    EXPECT_TRUE(ordering->isVisible());
    EXPECT_TRUE(entry->isChecked());
    EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join("\n").toStdString();
}

// The specification-record dialog from the main window: blank, owned by the main window, showing
// the document remembered for the run, and gone when its modal showing ends.
TEST_F(Wiring, SpecificationRecordOpensBlankFromTheMainWindow) {
    QTemporaryDir dir;
    const QString spec = dir.filePath("spec.docx");
    spec_test::CopyTemplate(spec);
    SetSpecDocumentName(spec);
    auto form = Open();
    QPointer<TSpecRecordForm> record;
    QWidget* owner = nullptr;
    QStringList fields;
    QTimer::singleShot(0, [&] {
        record = qobject_cast<TSpecRecordForm*>(QApplication::activeModalWidget());
        ASSERT_NE(record, nullptr);
        const ClickOnExit close{record->Button_Cancel};
        owner = record->parentWidget();
        for (QLineEdit* edit : {record->Edit_Position, record->Edit_Mark, record->Edit_Producer,
                                record->Edit_Unit, record->Edit_Quantity, record->Edit_Code,
                                record->Edit_Weight, record->Edit_LoopPosition})
            fields << edit->text();
        fields << record->Memo_Param->toPlainText() << record->Memo_Remark->toPlainText()
               << record->Memo_LoopName->toPlainText();
        EXPECT_EQ(record->SpecPath, spec);
        EXPECT_TRUE(record->CheckBox_OpenDefault->isChecked());
        EXPECT_FALSE(record->Edit_Path->text().isEmpty());
    });
    form->Button1Click();
    EXPECT_EQ(owner, form.get());
    EXPECT_EQ(fields, QStringList(11));
    EXPECT_TRUE(record.isNull());
    EXPECT_EQ(GetSpecDocumentName(), spec); // kept: the box stayed ticked
    EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join("\n").toStdString();
}
