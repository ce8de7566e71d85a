/*
 * Drives the temperature search dialog TForm2 through its controls, its input checks, its search
 * and the windows it opens over itself, and checks what each step leaves in the widgets and in the
 * shared search state. Fixture tests build the dialog over catalogue-only services and fill
 * SelectedSensors themselves through Found, so no real search runs. The sample and failure tests
 * run the whole search over a prepared catalogue. Message boxes go to a MessageRecorder, which
 * records them and answers from its queue. Modal windows are reached through WithModal, which arms
 * a zero-delay timer before the click that opens them.
 */
#include "DialogPoint.h"
#include "ShellFixture.h"
#include "WindowCatalogue.h"
#include "app/AppWindows.h"
#include "catalogue/TemperatureBase.h"
#include "platform/core/Messages.h"
#include "platform/core/System.h"
#include "shell/MainForm.h"
#include "shell/SettingsForm.h"
#include "support/TestSupport.h"
#include "temperature/TemperatureSensor.h"
#include "temperature/windows/AnalysisWindow.h"
#include "temperature/windows/DialogSearch.h"
#include "temperature/windows/SearchLog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using platform::MessageRecorder;
using platform::MsgIcon;
using platform::MsgResult;

namespace {

// Collects every entry of the list in order, so a whole list can be compared with one expectation.
QStringList Items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Reads the rows from the top, in the form the dialog wrote them.
QStringList Lines(const QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// The window `action` shows modally, handed to `inspect` and then closed; false when none was.
template <class Window>
bool WithModal(const std::function<void()>& action, const std::function<void(Window&)>& inspect) {
    // Stays false when no modal widget of type Window is active as the timer fires, so a test can
    // expect that the window really opened.
    bool seen = false;
    // A zero-delay timer fires only once an event loop runs. When action() opens a modal window,
    // that loop is the window's own, so inspect runs while the window is up.
    QTimer::singleShot(0, [&] {
        if (auto* w = qobject_cast<Window*>(QApplication::activeModalWidget())) {
            seen = true;
            inspect(*w);
            // Closing ends the modal loop, and only then does action() return.
            w->close();
        }
    });
    action();
    return seen;
}

// A found sensor as the search leaves it, with nothing but its name.
std::unique_ptr<CTemperatureSensor> Sensor(CTemperatureBase& catalogue, const QString& model) {
    // One default request is shared by every sensor made here. The tests look only at the model
    // name.
    static const TemperatureInputData requirements;
    auto sensor = std::make_unique<CTemperatureSensor>(
        catalogue, testing_support::FactoryTemperatureSettings());
    sensor->SetInputData(requirements);
    // The search lines, the chosen-line lookup and the ordering-code lookup all work from the
    // model name, so a sensor with just this field set can stand in for a found one.
    sensor->Data.TechData.TemperatureSensorModel = model;
    return sensor;
}

// Replaces the platform's availability query for its own lifetime and puts the previous query back
// on destruction. Declare it before the window whose look depends on it.
class AvailabilityOverride {
public:
    explicit AvailabilityOverride(bool document) {
        previous_ = platform::SetAvailabilityQuery([document](platform::OfficeServer server) {
            // Only the Document server follows the argument. With false, Document reports
            // unavailable and any other server still reports available.
            return server != platform::OfficeServer::Document || document;
        });
    }
    ~AvailabilityOverride() { platform::SetAvailabilityQuery(std::move(previous_)); }

private:
    platform::AvailabilityQuery previous_;
};

// A dialog over catalogue-only services, plus a recorder that catches every message box the dialog
// raises.
class DialogSearch : public WindowCatalogueTest {
protected:
    // The events are processed so that the work done on showing has finished before a test reads
    // any control.
    std::unique_ptr<TForm2> Open() {
        auto form = std::make_unique<TForm2>(services);
        form->show();
        QApplication::processEvents();
        return form;
    }
    // Results as a search leaves them: the sensors found and their lines.
    void Found(const QStringList& models) {
        // A fresh list replaces any earlier results. ShowDialogResults then writes the lines and
        // switches the buttons, just as the end of a search does.
        SelectedSensors = std::make_unique<TemperatureModelSearch::SensorList>();
        for (const QString& model : models)
            SelectedSensors->push_back(Sensor(*TemperatureBase, model));
        ShowDialogResults();
    }

    MessageRecorder messages;
    TemperatureWindowServices services = CatalogueOnlyServices();
};

TEST(DialogSearchSample, ControlsAfterConstruction) {
    ShellFixture fixture;
    fixture.UseSampleCatalogue();
    const TemperatureWindowServices services = CatalogueOnlyServices();
    TForm2 f(services);
    f.show();
    EXPECT_EQ(f.windowTitle(), "Выбор средства измерения температуры");
    // The sample catalogue gives the producer list. A "*" entry stands first, ahead of the
    // producers.
    EXPECT_EQ(Items(f.ComboBox1), QStringList({"*", "JUMO", "Rosemount", "Wika", "Yokogawa",
                                               "ГУП Теплоконтроль", "Метран", "Тесей"}));
    EXPECT_EQ(f.ComboBox1->maxVisibleItems(), 8);
    EXPECT_EQ(Items(f.ComboBox3), QStringList({"аналоговый", "дискретный (1 уставка)",
                                               "дискретный (2 уставки)", "местный"}));
    EXPECT_EQ(Items(f.ComboBox19), QStringList({"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(Items(f.ComboBox13), QStringList({"T1", "T2", "T3", "T4", "T5", "T6"}));
    EXPECT_EQ(Items(f.ComboBox5).size(), 13);
    // None of these lists starts with a choice, so each one has to be picked before a search.
    for (QComboBox* unset : {f.ComboBox1, f.ComboBox2, f.ComboBox3, f.ComboBox6, f.ComboBox10,
                             f.ComboBox4, f.ComboBox13, f.ComboBox7, f.ComboBox5})
        EXPECT_EQ(unset->currentIndex(), -1) << unset->objectName().toStdString();
    EXPECT_EQ(f.ComboBox19->currentText(), "1");
    EXPECT_EQ(f.ComboBox17->currentText(), "1");
    EXPECT_EQ(f.ComboBox14->currentText(), "нет");
    EXPECT_EQ(f.ComboBox8->currentText(), "C");
    EXPECT_EQ(f.ComboBox12->currentText(), "C");
    EXPECT_EQ(f.ComboBox9->currentText(), "кПа");
    for (QComboBox* unit : {f.ComboBox8, f.ComboBox12, f.ComboBox9})
        EXPECT_FALSE(unit->isEnabled());
    EXPECT_TRUE(f.ComboBox4->isEnabled());
    EXPECT_FALSE(f.RadioGroup3->isVisible());
    EXPECT_FALSE(f.RadioGroup4->isVisible());
    EXPECT_FALSE(f.Label11->isVisible());
    // The commands that work on results stay disabled until a search has listed some.
    for (QPushButton* b : {f.Button3, f.Button8, f.Button2, f.Button9, f.Button7})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    for (QPushButton* b : {f.Button4, f.Button5, f.Button6, f.Button1})
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    EXPECT_TRUE(f.Button9->isVisible());
    EXPECT_EQ(f.AHelp->shortcut(), QKeySequence(Qt::Key_F1));

    // Setpoint groups by control type; gas group and class by protection.
    Choose(f.ComboBox3, "дискретный (1 уставка)");
    EXPECT_TRUE(f.RadioGroup3->isVisible());
    EXPECT_FALSE(f.RadioGroup4->isVisible());
    Choose(f.ComboBox3, "дискретный (2 уставки)");
    EXPECT_TRUE(f.RadioGroup4->isVisible());
    Choose(f.ComboBox3, "местный");
    EXPECT_FALSE(f.RadioGroup3->isVisible());
    Choose(f.ComboBox10, "Exi");
    Choose(f.ComboBox4, "IIB");
    // Moving from one protection to another keeps the gas group. Only "без взрывозащиты" clears it
    // and disables both the group and the class.
    Choose(f.ComboBox10, "Exd");
    EXPECT_EQ(f.ComboBox4->currentText(), "IIB");
    Choose(f.ComboBox10, "без взрывозащиты");
    EXPECT_EQ(f.ComboBox4->currentIndex(), -1);
    EXPECT_FALSE(f.ComboBox4->isEnabled());
    EXPECT_FALSE(f.ComboBox13->isEnabled());

    // A letter never reaches a numeric field.
    f.Edit1->setFocus();
    // The letter is dropped while the minus sign and the digits are kept, so "-1a2" becomes "-12".
    QTest::keyClicks(f.Edit1, "-1a2");
    EXPECT_EQ(f.Edit1->text(), "-12");
}

TEST(DialogSearchSample, SpecButtonHiddenWithoutAWordProcessor) {
    ShellFixture fixture;
    fixture.UseSampleCatalogue();
    // With the Document server reported as unavailable, the specification button is hidden. With
    // the default query it is visible.
    AvailabilityOverride noWord(false);
    const TemperatureWindowServices services = CatalogueOnlyServices();
    TForm2 f(services);
    f.show();
    EXPECT_FALSE(f.Button9->isVisible());
}

TEST_F(DialogSearch, InvalidInputsStopTheSearch) {
    auto f = Open();
    FillPoint(*f);
    // 1501 lies one degree above the upper limit of 1500 named in the message.
    f->Edit2->setText("1501");
    f->Button4->click();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text,
              "Допустимые пределы измеряемых температур [-297; 1500] гр С!");
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Stop);
    // A refused input leaves no results and no wait cursor, and the search button can still be
    // pressed.
    EXPECT_EQ(SelectedSensors, nullptr);
    EXPECT_EQ(f->ListBox1->count(), 0);
    EXPECT_TRUE(f->Button4->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Exi needs the gas group and the class; an unchosen protection is searched as none.
    messages.Clear();
    f->Edit2->setText("100");
    Choose(f->ComboBox10, "Exi");
    f->Button4->click();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].caption, "Ошибка ввода данных");
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::None);
    // Index -1 clears the protection choice. The next search reads it as "б/в" without asking for
    // a gas group.
    f->ComboBox10->setCurrentIndex(-1);
    messages.Clear();
    // Cancel answers any question the search goes on to ask, so the test stops at the request that
    // was built.
    messages.QueueAnswer(MsgResult::Cancel);
    f->Button4->click();
    EXPECT_EQ(DialogRequirements.ExProtection, "б/в");
    // The search works on DialogRequirements, the request the dialog built.
    EXPECT_EQ(CurrentRequirements, &DialogRequirements);
}

TEST_F(DialogSearch, FillingReadsTheSettingsAfresh) {
    auto f = Open();
    FillPoint(*f);
    Choose(f->ComboBox3, "дискретный (2 уставки)");
    // The second button of the second contact's group is "НЗ". The first contact keeps its default
    // "нр".
    f->RadioGroup4->findChildren<QAbstractButton*>()[1]->click(); // "НЗ"
    CRSettings& settings = fixture.Settings();
    stTSettings t;
    stLSettings l;
    stPSettings p;
    stFSettings fl;
    settings.GetTSettings(t);
    settings.GetLSettings(l);
    settings.GetPSettings(p);
    settings.GetFSettings(fl);
    t.tmount_length = 250;
    // The settings change after the dialog is already open. The request still takes a mount length
    // of 250, so filling reads the settings anew each time.
    settings.SetSearchSettings(&t, &l, &p, &fl);
    TemperatureInputData r;
    FillTemperatureRequest(*f, r);
    EXPECT_EQ(DialogTSettings.tmount_length, 250);
    EXPECT_EQ(r.MountLength, 250);
    EXPECT_EQ(r.ControlType, "дискретный");
    EXPECT_EQ(r.SetpointCount, 2);
    EXPECT_EQ(r.Contact1, "нр");
    EXPECT_EQ(r.Contact2, "нз");
    EXPECT_FLOAT_EQ(r.Overpressure, 100);
}

TEST_F(DialogSearch, NoResultOffersTheCheckLog) {
    auto f = Open();
    FillPoint(*f);
    // No model of the catalogue measures a surface up to 1500 °C.
    Choose(f->ComboBox2, "поверхность тв. тела");
    f->Edit1->setText("1400");
    f->Edit2->setText("1500");
    // Declined: nothing further.
    messages.QueueAnswer(MsgResult::Cancel);
    f->Button4->click();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].caption, "Instruments");
    EXPECT_EQ(messages.Messages()[0].text,
              "Для заданных условий не выбрано ни одной модели\nПоказать результаты проверки?");
    EXPECT_EQ(messages.Messages()[0].buttons, platform::MbOk | platform::MbCancel);
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::None);
    // Declining leaves the dialog ready for another search, with the count label still hidden.
    EXPECT_TRUE(f->Button4->isEnabled());
    EXPECT_FALSE(f->Label11->isVisible());

    // Accepted: the log, in bold where a model starts, over a hidden dialog.
    messages.Clear();
    // No answer is queued this time, so the recorder's default answer accepts the question and the
    // log opens.
    bool dialogHidden = false;
    QStringList shown;
    QList<bool> bold;
    EXPECT_TRUE(WithModal<TLogForm>([&] { f->Button4->click(); },
                                    [&](TLogForm& log) {
                                        // The dialog is read while the log is up, so this records
                                        // whether it hid itself for the log.
                                        dialogHidden = !f->isVisible();
                                        EXPECT_EQ(LogForm, &log);
                                        for (QTextBlock b = log.RichEdit1->document()->begin();
                                             b.isValid(); b = b.next()) {
                                            shown << b.text();
                                            // An empty paragraph has no fragment, so its weight is
                                            // read from the paragraph's own character format
                                            // instead.
                                            const QTextCharFormat format =
                                                b.begin() != b.end()
                                                    ? b.begin().fragment().charFormat()
                                                    : b.charFormat();
                                            bold << (format.fontWeight() == QFont::Bold);
                                        }
                                    }));
    EXPECT_TRUE(dialogHidden);
    EXPECT_TRUE(f->isVisible());
    // Once the log closes, the global pointer is reset and no log is left among the dialog's
    // children.
    EXPECT_EQ(LogForm, nullptr);
    EXPECT_EQ(f->findChildren<TLogForm*>().size(), 0);
    ASSERT_FALSE(f->CheckLog.isEmpty());
    {
        // The shown paragraphs match the dialog's CheckLog line for line. Bold marks exactly the
        // lines that hold "Модель:".
        EXPECT_EQ(shown, f->CheckLog);
        for (int i = 0; i < shown.size(); ++i)
            EXPECT_EQ(bold[i], shown[i].contains("Модель:")) << shown[i].toStdString();
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(DialogSearch, ResultLinesAndTheirCommands) {
    auto f = Open();
    Found({"ТСП-1", "ТСП-10"});
    // Each line is the 1-based position, four spaces, then the model name.
    EXPECT_EQ(Lines(f->ListBox1), QStringList({"1    ТСП-1", "2    ТСП-10"}));
    EXPECT_FALSE(f->Button4->isEnabled());
    EXPECT_TRUE(f->Button3->isEnabled());
    EXPECT_TRUE(f->Button8->isEnabled());
    EXPECT_FALSE(f->Button2->isEnabled());

    // A double-click with no line chosen does nothing.
    f->ListBox1DblClick();
    EXPECT_TRUE(f->Edit13->text().isEmpty());
    EXPECT_FALSE(f->Button2->isEnabled());

    f->ListBox1->setCurrentRow(1);
    f->ListBox1DblClick();
    EXPECT_EQ(f->Edit13->text(), "2    ТСП-10");
    EXPECT_TRUE(f->Button2->isEnabled());
    EXPECT_TRUE(f->Button9->isEnabled());

    // No ordering data for the model: the message, the buttons as they were.
    f->Button2->click();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].caption, "Сообщение");
    EXPECT_EQ(messages.Messages()[0].text, "Отсутствуют данные о карте заказа в базе");
    EXPECT_FALSE(f->Button7->isEnabled());

    // A code shown for one line is not left standing for another.
    f->Edit14->setText("ТСП-10-код");
    f->Edit14->setToolTip("ТСП-10-код");
    f->ListBox1->setCurrentRow(0);
    f->ListBox1DblClick();
    EXPECT_EQ(f->Edit13->text(), "1    ТСП-1");
    EXPECT_TRUE(f->Edit14->text().isEmpty());
    EXPECT_TRUE(f->Edit14->toolTip().isEmpty());

    // A line number outside the results reaches no sensor.
    messages.Clear();
    // The number 7 lies past the two results, and plain "ТСП" has no number at all. Neither
    // command reaches a sensor, and neither raises a message.
    f->Edit13->setText("7    ТСП-7");
    f->Button2->click();
    f->Edit13->setText("ТСП");
    f->Button7->click();
    EXPECT_TRUE(messages.Messages().empty());

    // Clearing the results drops the list and the chosen line, and sets the buttons back to their
    // state before any search.
    f->Button3->click();
    EXPECT_EQ(SelectedSensors, nullptr);
    EXPECT_EQ(f->ListBox1->count(), 0);
    EXPECT_TRUE(f->Edit13->text().isEmpty());
    EXPECT_TRUE(f->Button4->isEnabled());
    for (QPushButton* b : {f->Button3, f->Button8, f->Button2, f->Button9, f->Button7})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
}

TEST_F(DialogSearch, InformationWindowChoosesTheLineOfThatVeryModel) {
    auto f = Open();
    Found({"ТСП-1", "ТСП-10"});
    bool hidden = false;
    QStringList rows;
    // The window opens modally over a hidden dialog and lists the found models. Column 2 holds the
    // model names.
    EXPECT_TRUE(WithModal<TTAnalysisFrm>([&] { f->Button8->click(); },
                                         [&](TTAnalysisFrm& w) {
                                             hidden = !f->isVisible();
                                             QAbstractItemView* grid = w.dxDBGrid1;
                                             for (int r = 0; r < grid->model()->rowCount(); ++r)
                                                 rows << grid->model()->index(r, 2).data().toString();
                                             const int row = int(rows.indexOf("ТСП-1"));
                                             grid->setCurrentIndex(grid->model()->index(row, 2));
                                             w.MChooseModelClick();
                                         }));
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(f->isVisible());
    // Only the two found models are listed, not the whole catalogue.
    EXPECT_EQ(rows.size(), 2);
    // "2    ТСП-10" contains "ТСП-1" too.
    EXPECT_EQ(f->Edit13->text(), "1    ТСП-1");
    EXPECT_TRUE(f->Button2->isEnabled());

    // Closed without a choice: the chosen line stays.
    EXPECT_TRUE(WithModal<TTAnalysisFrm>([&] { f->Button8->click(); }, [](TTAnalysisFrm&) {}));
    EXPECT_EQ(f->Edit13->text(), "1    ТСП-1");
}

TEST_F(DialogSearch, CodeDetailsAndSpecificationOverAHiddenDialog) {
    CTemperatureSensor* given = nullptr;
    bool hiddenForSpec = false;
    // The stored sensor and the owner's visibility at the moment of the call are captured, showing
    // which sensor is handed on and whether the dialog was hidden first.
    services.SaveToSpecification = [&](CTemperatureSensor& sensor, QWidget* owner) {
        given = &sensor;
        hiddenForSpec = !owner->isVisible();
    };
    auto f = Open();
    Found({"ТСП-1", "ТХА-2"});
    f->ListBox1->setCurrentRow(1);
    f->ListBox1DblClick();
    // Button7 is enabled by hand here: these sensors have no ordering code, and the order command
    // would leave it disabled.
    f->Button7->setEnabled(true);
    bool hidden = false;
    QString text;
    EXPECT_TRUE(WithModal<TLCSFrm>([&] { f->Button7->click(); },
                                   [&](TLCSFrm& w) {
                                       hidden = !f->isVisible();
                                       text = w.RichEdit1->toPlainText();
                                   }));
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(f->isVisible());
    // The details window starts with the ordering-comment heading.
    EXPECT_TRUE(text.startsWith("Комментарий к коду заказа"));

    ASSERT_TRUE(f->Button9->isVisible());
    f->Button9->click();
    // The sensor handed on is the one on the chosen line, index 1, which is ТХА-2.
    EXPECT_EQ(given, (*SelectedSensors)[1].get());
    EXPECT_TRUE(hiddenForSpec);
    EXPECT_TRUE(f->isVisible());
}

TEST_F(DialogSearch, SettingsAndHelp) {
    auto f = Open();
    int page = -1;
    // Settings open on their first page, over a hidden dialog that comes back afterwards.
    EXPECT_TRUE(WithModal<TSettingsFrm>([&] { f->Button6->click(); },
                                        [&](TSettingsFrm& w) {
                                            page = w.PageControl1->currentIndex();
                                            EXPECT_FALSE(f->isVisible());
                                        }));
    EXPECT_EQ(page, 0);
    EXPECT_TRUE(f->isVisible());
    // The help button and the F1 action ask for the same topic, 18, once each.
    EXPECT_EQ(HelpTopicsAskedBy([&] { f->Button1->click(); }), QList<int>({18}));
    EXPECT_EQ(HelpTopicsAskedBy([&] { f->AHelp->trigger(); }), QList<int>({18}));
}

TEST_F(DialogSearch, MainWindowCommandShowsTheDialogModally) {
    TForm1 form;
    InstallApplicationWindows(form, services);
    form.show();
    // The main window's command is looked up by its object name, "MTDialog".
    QAction* command = form.findChild<QAction*>("MTDialog");
    ASSERT_TRUE(command->isEnabled());
    bool modal = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TForm2*>(QApplication::activeModalWidget());
        // The dialog must be the one held in the global Form2 and must be a child of the main
        // window.
        modal = dialog && dialog == Form2 && dialog->parent() == &form;
        if (dialog) {
            // Results are planted before Button5 closes the dialog. Finding them null afterwards
            // shows that closing through the main window drops them.
            SelectedSensors = std::make_unique<TemperatureModelSearch::SensorList>();
            dialog->Button5->click();
        }
    });
    command->trigger();
    EXPECT_TRUE(modal);
    EXPECT_EQ(Form2, nullptr);
    EXPECT_EQ(SelectedSensors, nullptr);
}

} // namespace

namespace {

TEST(DialogSearchSample, SearchListsTheFittingModels) {
    ShellFixture fixture;
    fixture.UseSampleCatalogue();
    // An analog thermocouple point on a threaded connection.
    CRSettings& settings = fixture.Settings();
    stTSettings t;
    stLSettings l;
    stPSettings p;
    stFSettings fl;
    settings.GetTSettings(t);
    settings.GetLSettings(l);
    settings.GetPSettings(p);
    settings.GetFSettings(fl);
    // Each search setting is written out so that the result does not depend on the stored
    // defaults.
    t.tsensor_type = "интегральный";
    t.tsensor_output_part = "с клеммной головкой";
    t.tsensor_form = "прямая";
    t.tsensor_nsc = "ХА";
    t.tnum_of_wires = "четырехпроводная";
    t.tconnection_thread = "M20x1,5 наружная";
    t.toutput_analog_signal = "естественный";
    t.tpower_supply = "без доп. ИП";
    t.tconnection_type = "резьбовое";
    t.tPN = 40;
    t.tDN = 50;
    t.tmount_length = 100;
    t.tcable_length = 1000;
    t.tcomplete_pr_sleeve = false;
    t.tflexible_search = false;
    settings.SetSearchSettings(&t, &l, &p, &fl);
    MessageRecorder messages(MsgResult::Cancel);
    const TemperatureWindowServices services = CatalogueOnlyServices();
    TForm2 f(services);
    f.show();
    FillPoint(f);
    f.Edit2->setText("400");
    f.Edit4->setText("1000");
    f.Button4->click();
    EXPECT_TRUE(messages.Messages().empty());
    ASSERT_NE(SelectedSensors, nullptr);
    const int found = int(SelectedSensors->size());
    ASSERT_GT(found, 0);
    QStringList expected;
    // The expected lines come from the sensors' full names, numbered from 1 and joined by four
    // spaces.
    for (int k = 0; k < found; ++k) {
        QString name;
        (*SelectedSensors)[std::size_t(k)]->GetFullName(name);
        expected << QString::number(k + 1) + "    " + name;
    }
    EXPECT_EQ(Lines(f.ListBox1), expected);
    // A second search over the same catalogue and settings counts the models checked. The label
    // text must report that count and the number found, even though the label stays hidden.
    const int models = int(TemperatureModelSearch(*TemperatureBase, fixture.Settings())
                               .ModelNames()
                               .size());
    EXPECT_EQ(f.Label11->text(),
              QStringLiteral("Проверено моделей: %1, выбрано: %2").arg(models).arg(found));
    EXPECT_FALSE(f.Label11->isVisible());
    EXPECT_FALSE(f.Button4->isEnabled());
    EXPECT_TRUE(f.Button3->isEnabled());
    EXPECT_TRUE(f.Button8->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The first found model has ordering data. Its code fills Edit14, the tooltip repeats the
    // code, and the details button becomes enabled.
    f.ListBox1->setCurrentRow(0);
    f.ListBox1DblClick();
    f.Button2->click();
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_FALSE(f.Edit14->text().isEmpty());
    EXPECT_EQ(f.Edit14->toolTip(), f.Edit14->text());
    EXPECT_TRUE(f.Button7->isEnabled());

    // Pending events are processed so the grab shows the finished layout. The same image is saved
    // under two names in the screenshot folder.
    QApplication::processEvents();
    QDir().mkpath(QStringLiteral(DRAVONEL_SCREENSHOT_DIR));
    const QImage shot = f.grab().toImage();
    EXPECT_TRUE(shot.save(QStringLiteral(DRAVONEL_SCREENSHOT_DIR) + "/temperature-search.png"));
    EXPECT_TRUE(shot.save(QStringLiteral(DRAVONEL_SCREENSHOT_DIR) + "/temperature-dialog.png"));
}

} // namespace

namespace {

// A catalogue holding only a Producers table makes the search fail inside the catalogue.
TEST(DialogSearchFailure, CatalogueErrorEndsOnlyTheCommand) {
    ShellFixture fixture;
    fixture.UseCatalogueSql(
        "CREATE TABLE \"Producers\" (\"Producer\" TEXT, \"ProducerFullName\" TEXT);");
    MessageRecorder messages;
    const TemperatureWindowServices services = CatalogueOnlyServices();
    TForm2 f(services);
    f.show();
    FillPoint(f);
    f.Button4->click();
    // One message, titled with the application title, reports the failure. The cursor is restored,
    // and the dialog stays open and can search again.
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].caption, platform::ApplicationTitle());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(f.Label11->isVisible());
    EXPECT_EQ(f.ListBox1->count(), 0);
    EXPECT_TRUE(f.Button4->isEnabled());
    EXPECT_TRUE(f.isVisible());
}

} // namespace
