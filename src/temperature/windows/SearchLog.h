#pragma once

#include <QDialog>
#include <QStringList>

class QMenu;
class QPushButton;
class QTextEdit;

// The check log of the last dialog search: the reports of every rejected model, each model line
// in bold. Filled from `CheckLog` (the dialog's list, not owned, never changed) when shown.
class TLogForm : public QDialog {
    Q_OBJECT
public:
    explicit TLogForm(QWidget* owner = nullptr);

    void FormShow();

    QTextEdit* RichEdit1;
    const QStringList* CheckLog = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// The ordering-code comment and the specification description of one found model.
class TLCSFrm : public QDialog {
    Q_OBJECT
public:
    explicit TLCSFrm(QWidget* owner = nullptr);

    void FormShow();
    void Button1Click();
    // Copies the selection of the rich text the context menu was opened on.
    void Copy1Click();

    QTextEdit* RichEdit1;
    QMenu* PopupMenu1;
    QAction* Copy1;
    QPushButton* Button1;
    QString OrderingComment;
    QString SpecDescription;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* PopupComponent = nullptr;
};

// The current instances, as the dialog search sets them.
extern TLogForm* LogForm;
extern TLCSFrm* LCSFrm;
