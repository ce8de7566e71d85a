// The model-refinement dialogs: list, lines, the choice by double-click, OK and "Сведения...".
#include "BatchTestSupport.h"
#include "batch/windows/ModelsReviseForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

using namespace batch_test;

namespace {

// Builds one FakeModel per name, in order, so an index in the list matches the index of its name.
BatchResultList Models(const QStringList& names) {
    BatchResultList results;
    for (const QString& name : names) {
        auto model = std::make_unique<FakeModel>();
        model->Name = name;
        results.push_back(std::move(model));
    }
    return results;
}

// The 23 requirement texts every dialog here receives. Entries 0 and 1 are the ones
// LongRequirementText replaces.
std::array<QString, 23> Texts() {
    return {"TE-1", "Контур", "жидкость", "-50", "200", "1600", "без особых свойств",
            "нейтральная", "120", "простая", "однозонное", "1", "аналоговый", "", "", "0,5%",
            "б/в", "", "", "да", "-40", "50", "*"};
}

class ReviseForm : public testing::Test {
protected:
    // Candidates come from each model's GetFullName and are set before show, because only the
    // first showing fills the dialog. ChosenModelIndex is reset to -1 so a test can tell that OK
    // wrote nothing.
    void Open(const QStringList& names) {
        results = Models(names);
        for (const auto& model : results)
            form.CandidateNames << model->GetFullName();
        form.Results = &results;
        form.RequirementTexts = Texts();
        form.show();
        ChosenModelIndex = -1;
    }
    // The current row is set first and the signal is then emitted directly, which reaches the
    // dialog's double-click handling without real mouse events.
    void DoubleClick(int row) {
        form.ListBox1->setCurrentRow(row);
        emit form.ListBox1->itemDoubleClicked(form.ListBox1->item(row));
    }

    BatchResultList results;
    // "Сведения..." answers as the test sets it.
    ModelInformationWindow information;
    // The lambda reads the member information only when "Сведения..." is clicked, so a test can
    // reassign information after the form exists. information is declared before form, so it is
    // built before the form and destroyed after it.
    TTAppModelsReviseFrm form{[this](const QStringList& names) { return information(names); }};
};

TEST_F(ReviseForm, FirstShowingFillsListAndLinesAndDisablesOk) {
    Open({"A", "B"});
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Уточнение модели"));
    ASSERT_EQ(form.ListBox1->count(), 2);
    EXPECT_EQ(form.ListBox1->item(1)->text(), "B, полное");
    // No contacts, no mixture category or class: 19 lines.
    EXPECT_EQ(form.RichEdit1->toPlainText().split(u'\n').size(), 19);
    EXPECT_FALSE(form.Button2->isEnabled());
    form.hide();
    form.show(); // a later showing fills nothing again
    EXPECT_EQ(form.ListBox1->count(), 2);
}

TEST_F(ReviseForm, DoubleClickEnablesOkAndOkTakesTheFirstEqualEntry) {
    Open({"A", "B", "B"});
    // Names A, B, B: double-clicking row 2, the second B, still gives index 1, the first entry
    // with equal text.
    DoubleClick(2);
    EXPECT_EQ(form.Edit1->text(), "B, полное");
    EXPECT_TRUE(form.Button2->isEnabled());
    form.Button2->click();
    EXPECT_EQ(ChosenModelIndex, 1);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// Longer than an edit field holds (32767 characters): the two differ only past that.
TEST_F(ReviseForm, AModelNameLongerThanTheEditFieldIsChosen) {
    const QString stem(40000, u'x');
    Open({stem + "1", stem + "2"});
    DoubleClick(1);
    EXPECT_TRUE(form.Button2->isEnabled());
    form.Button2->click();
    EXPECT_EQ(ChosenModelIndex, 1);

    // The second half reaches the same choice through "Сведения...", which answers with the full
    // long name.
    ChosenModelIndex = -1;
    information = [&](const QStringList&) { return stem + "2"; };
    form.Button4->click();
    form.Button2->click();
    EXPECT_EQ(ChosenModelIndex, 1);
}

struct LongTextCase {
    const char* name;
    int text;  // index of the requirement text (0 position, 1 loop name)
    int length; // characters of the text
};
void PrintTo(const LongTextCase& c, std::ostream* os) {
    *os << c.name;
}

class LongRequirementText : public ReviseForm, public testing::WithParamInterface<LongTextCase> {};

// The cell's text stays whole in the requirement; the dialog shows its start and opens at once.
TEST_P(LongRequirementText, ShownCutAndTheDialogOpensWithinASecond) {
    const LongTextCase& c = GetParam();
    std::array<QString, 23> texts = Texts();
    // Replaces one text with c.length copies of 'ж'. The form is then filled directly rather than
    // through Open, so the changed texts can be used.
    texts[c.text] = QString(c.length, u'ж');
    results = Models({"A", "B"});
    form.CandidateNames = {"A, полное", "B, полное"};
    form.Results = &results;
    form.RequirementTexts = texts;
    QElapsedTimer timer;
    timer.start();
    form.show();
    QApplication::processEvents();
    // Showing the dialog and one pass of events must take under 1000 ms, even for the ten-megabyte
    // case.
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_EQ(form.RequirementTexts[c.text].size(), c.length);
    const QString label =
        c.text == 0 ? QStringLiteral("Позиция : ") : QStringLiteral("Наименование контура : ");
    // The line for entry c.text shows its label, the first 1000 characters and an ellipsis, while
    // RequirementTexts still holds all c.length characters.
    EXPECT_EQ(form.RichEdit1->toPlainText().split(u'\n')[c.text],
              label + QString(1000, u'ж') + QStringLiteral("…"));
}

// 1 << 20 is 1,048,576 characters and 10 << 20 is 10,485,760.
INSTANTIATE_TEST_SUITE_P(Sizes, LongRequirementText,
                         testing::Values(LongTextCase{"PositionOneMegabyte", 0, 1 << 20},
                                         LongTextCase{"LoopNameOneMegabyte", 1, 1 << 20},
                                         LongTextCase{"LoopNameTenMegabytes", 1, 10 << 20}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ReviseForm, CancelAfterAChoiceLeavesTheIndex) {
    Open({"A", "B"});
    DoubleClick(1);
    // Cancel after a double-click must leave the index at -1 and reject the dialog.
    form.Button3->click();
    EXPECT_EQ(ChosenModelIndex, -1);
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(ReviseForm, InformationWindowChoiceTakesTheEntryOfThatModel) {
    Open({"A", "A1", "B"});
    QStringList offered;
    QString answer = "A";
    information = [&](const QStringList& names) {
        offered = names;
        return answer;
    };
    form.Button4->click();
    EXPECT_EQ(offered, QStringList({"A", "A1", "B"}));
    EXPECT_EQ(form.Edit1->text(), "A, полное"); // not "A1, полное", which also contains "A"
    EXPECT_TRUE(form.Button2->isEnabled());

    answer.clear(); // closed without a choice: nothing changes
    form.Button4->click();
    EXPECT_EQ(form.Edit1->text(), "A, полное");
}

// ChooseModel runs the dialog modally. singleShot(0) queues the lambda, so it runs inside that
// modal loop, finds the dialog through the global TAppModelsReviseFrm, picks row 1 and clicks OK
// or Cancel.
TEST(ReviseChooser, ModalDialogDrivenToOkAndToCancel) {
    const BatchResultList results = Models({"A", "B"});
    ReviseDialogChooser chooser({}, nullptr);
    auto drive = [](bool ok) {
        QTimer::singleShot(0, [ok] {
            ASSERT_NE(TAppModelsReviseFrm, nullptr);
            TTAppModelsReviseFrm* form = TAppModelsReviseFrm;
            form->ListBox1->setCurrentRow(1);
            emit form->ListBox1->itemDoubleClicked(form->ListBox1->item(1));
            (ok ? form->Button2 : form->Button3)->click();
        });
    };
    int chosen = -1;
    drive(true);
    EXPECT_TRUE(chooser.ChooseModel({"A, полное", "B, полное"}, results, Texts(), chosen));
    EXPECT_EQ(chosen, 1);
    // Once ChooseModel returns, the global pointer is null again.
    EXPECT_EQ(TAppModelsReviseFrm, nullptr);

    chosen = -1;
    drive(false);
    EXPECT_FALSE(chooser.ChooseModel({"A, полное", "B, полное"}, results, Texts(), chosen));
    // After Cancel, chosen keeps the -1 it had on entry.
    EXPECT_EQ(chosen, -1);
}

TEST(LevelReviseForm, ListsTheLevelPointAndHandsNothingBack) {
    TLAppModelsReviseFrm form;
    // The empty second name ends the list, so "L3" is never shown.
    form.CandidateNames = {"L1", "", "L3"};
    for (int n = 0; n < 29; ++n)
        form.RequirementTexts[n] = QString::number(n + 1);
    form.show();
    EXPECT_EQ(form.ListBox1->count(), 1); // up to the first empty name
    EXPECT_EQ(form.RichEdit1->toPlainText().split(u'\n').size(), 29);
    // Preset to 5 so the test can show that OK on this form leaves the global untouched.
    ChosenModelIndex = 5;
    form.ListBox1->setCurrentRow(0);
    emit form.ListBox1->itemDoubleClicked(form.ListBox1->item(0));
    EXPECT_TRUE(form.Button2->isEnabled());
    form.Button2->click();
    EXPECT_EQ(ChosenModelIndex, 5);
}

} // namespace
