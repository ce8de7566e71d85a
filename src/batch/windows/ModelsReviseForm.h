#pragma once

#include "batch/TemperatureBatch.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

// "Уточнение модели": the requirement of a measuring point as text lines, the fitting models,
// and the user's choice among them. The base form lists a level point; start-up makes one that
// is never shown. The temperature variant is the batch's chooser and hands the chosen index back
// through ChosenModelIndex.
class TLAppModelsReviseFrm : public QDialog {
    Q_OBJECT
public:
    explicit TLAppModelsReviseFrm(QWidget* owner = nullptr);

    bool FirstShow = true;
    QStringList CandidateNames;
    std::array<QString, 29> RequirementTexts;

    QGroupBox* GroupBox1;
    QTextEdit* RichEdit1;
    QGroupBox* GroupBox2;
    QListWidget* ListBox1;
    QLineEdit* Edit1;
    QPushButton* Button4;
    QPushButton* Button2;
    QPushButton* Button3;

    virtual void FormShow();
    virtual void ListBox1DblClick();
    virtual void Button2Click();
    virtual void Button4Click() {}

protected:
    void showEvent(QShowEvent* event) override;
    // The list from the names up to the first empty one, then the lines; OK disabled.
    void FillOnFirstShow(const QStringList& names, const QStringList& lines);
};

// The temperature information window restricted to the given model names: the name of the model
// the user picked there, or empty.
using ModelInformationWindow = std::function<QString(const QStringList& modelNames)>;

// The temperature variant: its own names, texts and handlers; the base's level members unused.
// "Сведения..." opens the information window it is given.
class TTAppModelsReviseFrm : public TLAppModelsReviseFrm {
    Q_OBJECT
public:
    explicit TTAppModelsReviseFrm(ModelInformationWindow information, QWidget* owner = nullptr);

    // Entry i names model i of Results.
    QStringList CandidateNames;
    const BatchResultList* Results = nullptr; // not owned
    std::array<QString, 23> RequirementTexts;

    void FormShow() override;
    void ListBox1DblClick() override;
    void Button2Click() override;
    void Button4Click() override;

private:
    ModelInformationWindow information_;
    // The full text of the entry chosen; Edit1 may hold only the start of a very long one.
    QString chosenName_;
    void Choose(int entry);
};

// The batch's chooser: one refinement dialog per ambiguous row, shown modally.
class ReviseDialogChooser : public BatchModelChooser {
public:
    ReviseDialogChooser(ModelInformationWindow information, QWidget* owner)
        : information_(std::move(information)), owner_(owner) {}
    bool ChooseModel(const QStringList& candidateNames, const BatchResultList& results,
                     const std::array<QString, 23>& requirementTexts, int& chosen) override;

private:
    ModelInformationWindow information_;
    QWidget* owner_;
};

// The entry the temperature refinement dialog's OK took, in its list (and in the row's results);
// -1 for none.
extern int ChosenModelIndex;

extern TLAppModelsReviseFrm* LAppModelsReviseFrm;
extern TTAppModelsReviseFrm* TAppModelsReviseFrm;
