/*
 * Builds the model-refinement dialog and runs it for the batch. ReviseDialogChooser::ChooseModel
 * makes a temperature form on the stack and gives it the candidate names, the row's results and
 * the requirement texts. It publishes the form in TAppModelsReviseFrm for the modal run and reads
 * the choice back from the global ChosenModelIndex after exec returns. On the first show the form
 * fills its list and text box. A double click or the information window picks an entry and enables
 * OK, and OK's click stores that entry's index before the dialog accepts.
 */
#include "batch/windows/ModelsReviseForm.h"

#include "batch/RequirementLines.h"

#include <QFont>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTextCursor>
#include <QTextEdit>

// ChooseModel seeds this from the caller's value before each run, so an OK that finds no chosen
// name hands that value back unchanged.
int ChosenModelIndex = -1;
TLAppModelsReviseFrm* LAppModelsReviseFrm = nullptr;
TTAppModelsReviseFrm* TAppModelsReviseFrm = nullptr;

TLAppModelsReviseFrm::TLAppModelsReviseFrm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("AppModelsReviseFrm"));
    setWindowTitle(QStringLiteral("Уточнение модели"));
    setFont(QFont(QStringLiteral("Arial"), 8));
    setFixedSize(684, 453);

    GroupBox1 = new QGroupBox(QStringLiteral("Исходные данные для выбора"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 4, 668, 210);
    RichEdit1 = new QTextEdit(GroupBox1);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setGeometry(8, 18, 652, 184);
    RichEdit1->setReadOnly(true);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    GroupBox2 = new QGroupBox(QStringLiteral("Результаты поиска"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(8, 218, 668, 196);
    ListBox1 = new QListWidget(GroupBox2);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(8, 18, 652, 140);
    Edit1 = new QLineEdit(GroupBox2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(8, 166, 652, 21);
    Edit1->setReadOnly(true);

    auto button = [this](const char* name, const QString& text, int left) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(left, 421, 75, 25);
        return b;
    };
    Button4 = button("Button4", QStringLiteral("Сведения..."), 8);
    Button2 = button("Button2", QStringLiteral("ОК"), 520);
    Button3 = button("Button3", QStringLiteral("Отмена"), 601);

    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ListBox1DblClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] {
        Button2Click();
        accept();
    });
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
}

// Shows that come from the window system itself are spontaneous and do not fill the form; only the
// show started by exec or show does.
void TLAppModelsReviseFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TLAppModelsReviseFrm::FillOnFirstShow(const QStringList& names, const QStringList& lines) {
    if (!FirstShow)
        return;
    // Names after the first empty one are never listed, so entry i matches result i only up to
    // that point.
    for (const QString& name : names) {
        if (name.isEmpty())
            break;
        ListBox1->addItem(name);
    }
    for (const QString& line : lines)
        RichEdit1->append(line);
    // Moving the cursor to the start after the appends makes the box open at the top of the
    // requirement rather than at its last line.
    RichEdit1->moveCursor(QTextCursor::Start);
    RichEdit1->ensureCursorVisible();
    // OK stays disabled until an entry is picked.
    Button2->setEnabled(false);
    FirstShow = false;
}

void TLAppModelsReviseFrm::FormShow() {
    if (FirstShow)
        FillOnFirstShow(TLAppModelsReviseFrm::CandidateNames,
                        LevelRequirementLines(TLAppModelsReviseFrm::RequirementTexts));
}

void TLAppModelsReviseFrm::ListBox1DblClick() {
    // With several items selected, Edit1 ends up holding the last one's text.
    for (QListWidgetItem* item : ListBox1->selectedItems()) {
        Edit1->setText(item->text());
        Button2->setEnabled(true);
    }
}

void TLAppModelsReviseFrm::Button2Click() {}

TTAppModelsReviseFrm::TTAppModelsReviseFrm(ModelInformationWindow information, QWidget* owner)
    : TLAppModelsReviseFrm(owner), information_(std::move(information)) {}

void TTAppModelsReviseFrm::FormShow() {
    if (FirstShow)
        FillOnFirstShow(CandidateNames, TemperatureRequirementLines(RequirementTexts));
}

// The full name is kept apart from Edit1, and the cursor is put at 0 so a name too long for the
// field shows its start; entry must be a valid row.
void TTAppModelsReviseFrm::Choose(int entry) {
    chosenName_ = ListBox1->item(entry)->text();
    Edit1->setText(chosenName_);
    Edit1->setCursorPosition(0);
}

void TTAppModelsReviseFrm::ListBox1DblClick() {
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    if (!selected.isEmpty())
        Choose(ListBox1->row(selected.first()));
    // OK is enabled even with nothing selected; OK then uses the name chosen earlier, if any.
    Button2->setEnabled(true);
}

void TTAppModelsReviseFrm::Button2Click() {
    if (chosenName_.isEmpty())
        return;
    // The first entry with an equal text wins: with entries "A", "B", "A" and the third one
    // chosen, ChosenModelIndex becomes 0.
    for (int i = 0; i < ListBox1->count(); ++i)
        if (ListBox1->item(i)->text() == chosenName_) {
            ChosenModelIndex = i;
            return;
        }
}

void TTAppModelsReviseFrm::Button4Click() {
    // The assertion only acts in debug builds; the test below still returns when there is no
    // window or no result list.
    Q_ASSERT(information_);
    if (!information_ || !Results)
        return;
    QStringList models;
    for (const auto& model : *Results)
        models << model->GetModelName();
    // Stays on screen below the modal information window: hiding a dialog ends its modal run.
    const QString chosen = information_(models);
    // The entry of the model of that very name; a longer name containing it is another model.
    if (!chosen.isEmpty())
        for (int i = 0; i < ListBox1->count() && i < int(Results->size()); ++i)
            if ((*Results)[i]->GetModelName() == chosen) {
                // When several results share the chosen model name, each match calls Choose, so
                // the last of them stays chosen.
                Choose(i);
                Button2->setEnabled(true);
            }
}

bool ReviseDialogChooser::ChooseModel(const QStringList& candidateNames,
                                      const BatchResultList& results,
                                      const std::array<QString, 23>& requirementTexts,
                                      int& chosen) {
    TTAppModelsReviseFrm form(information_, owner_);
    form.CandidateNames = candidateNames;
    form.Results = &results;
    form.RequirementTexts = requirementTexts;
    // The form is global only while exec runs; clearing it afterwards leaves no pointer to the
    // stack object once it is destroyed.
    TAppModelsReviseFrm = &form;
    ChosenModelIndex = chosen;
    const int result = form.exec();
    TAppModelsReviseFrm = nullptr;
    // On Cancel this still copies the global, which then holds the seeded value, because only OK's
    // handler writes it.
    chosen = ChosenModelIndex;
    return result == QDialog::Accepted;
}
