#pragma once

#include "shell/SettingsBlocks.h"

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace platform {
class StringList;
}

// "Настройки поиска": the default requirements of the four quantities and the program's paths.
// Only the temperature and file tabs are shown; the other three blocks are loaded and stored
// all the same. Made for one modal showing and freed when it closes: open it only through
// Execute, never on the stack.
//
// Confirming ("ОК") stores every block and path through RSettings, which saves all its sections
// and rewrites the data-source file; a numeric text that does not convert shows the conversion
// error and stores nothing. Cancelling or the close box stores nothing. ModalResult: 1 after
// "ОК", 2 after "Отмена" or the close box.
class TSettingsFrm : public QDialog {
    Q_OBJECT
public:
    explicit TSettingsFrm(QWidget* parent = nullptr);
    ~TSettingsFrm() override;

    // Every opening: a new dialog into SettingsFrm, on its first tab, shown modally; it frees
    // itself when it closes. Returns the ModalResult (1 or 2).
    static int Execute(QWidget* owner);

    int ModalResult = 0;

    // Chooses the item equal to `text`; a text no item equals is added as an item of its own
    // and chosen, so that a stored value the list does not offer is kept as it is.
    static void SelectComboItem(QComboBox* combo, const QString& text);
    static void CopyListToCombo(QComboBox* combo, const platform::StringList& list);
    // A typed character passes when it is a digit, backspace or "."; any other becomes Escape.
    static void FilterNumberKey(QChar& key);
    // lx's text: three significant digits, shown with exactly three decimals.
    static QString FixedThreeDecimals(float value);
    void FillLists();

    void Button1Click();
    void Button2Click();
    void AHelpExecute();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void ComboBox7Change();

    QTabWidget* PageControl1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button7;
    std::array<std::int32_t, 5> LSensorLengths{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    struct Choice {
        QGroupBox* box = nullptr;
        QButtonGroup* buttons = nullptr;
        QStringList words;
    };

    QComboBox* Combo(int number) const;
    QLineEdit* Edit(int number) const;
    QCheckBox* Box(int number) const;
    void BuildTemperatureTab();
    void BuildPressureTab();
    void BuildLevelTab();
    void BuildFlowTab();
    void BuildFilesTab();
    void FormCreate();
    void ShowBlocks();
    void ShowChoice(const Choice& choice, const QString& word);
    QString ChoiceWord(const Choice& choice) const;
    // The range check of a control that is left; false after its message.
    bool CheckLeftControl(QWidget* control);
    void Browse(QLineEdit* target, const QString& filter);

    stTSettings TWorking;
    stPSettings PWorking;
    stLSettings LWorking;
    stFSettings FWorking;
    std::array<Choice, 7> Choices; // RadioGroup1 … RadioGroup6 by number
    QString LastChosenFile;
    bool Checking = false;
};

extern TSettingsFrm* SettingsFrm;
