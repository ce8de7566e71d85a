/*
 * Dialog that loads the temperature models into memory and releases them, with this object as the
 * progress sink. The constructor builds the widgets, then FormCreate turns the stored counts into
 * the bars, labels and button state. "Загрузка" calls BufferTemperatureModels synchronously, which
 * reports back through ShowRows, ShowBytes and ShowObjects. Every close passes through done into
 * FormClose once, which stores the counts and the check box in the settings. Form7 points at the
 * dialog from Execute until its destructor.
 */
#include "shell/BufferingDialog.h"
#include "catalogue/DravBuffer.h"
#include "catalogue/TemperatureBase.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Messages.h"
#include "shell/ConnectionFiles.h"
#include "shell/Global.h"
#include "shell/Settings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <utility>

// Set by Execute; the destructor clears it only while it still points at the dialog being
// destroyed.
TForm7* Form7 = nullptr;

namespace {

const QString kLabel1 = QStringLiteral("Выделено памяти для хранения данных:");
const QString kLabel2 = QStringLiteral("Размещено объектов:");

// The hourglass for one command; the cursor before it comes back on every path.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    // Qt stacks override cursors, so each construction needs exactly one restore. Copies are
    // deleted because a copy would restore a second time.
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QProgressBar* Bar(QWidget* parent, const char* name) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QLatin1String(name));
    // The bars take percentages, 0 to 100; the load sets them through ShowRows and ShowObjects.
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setGeometry(6, 24, 529, 16);
    return bar;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->move(8, 48);
    // The width is fixed at 520; the height follows the font's size hint so the text is not
    // clipped.
    label->resize(520, label->sizeHint().height());
    return label;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text, int left) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(left, 156, 75, 25);
    return button;
}

bool TemperatureBuffered() {
    // False while the temperature catalogue object does not exist yet.
    return TemperatureBase && TemperatureBase->IsBuffered();
}

} // namespace

void ShowBufferingError() {
    QString text = QStringLiteral("Неизвестная ошибка при буферизации данных!\n"
                                  "Проверьте правильность настройки пути к базе данных\n"
                                  "и перезапустите приложение Сорвелан");
    // The cause (the table, the column or value, the file's reason) lets the user act on it.
    try {
        // Rethrowing the exception being handled is how its cause is reached. Called outside a
        // handler, this terminates the program. An exception not derived from std::exception
        // leaves the message without a cause.
        throw;
    } catch (const std::exception& e) {
        text += QStringLiteral("\n\nПричина: ") + platform::ExceptionText(e);
    } catch (...) {
    }
    // The platform's own caption of an error message, in the language of the other texts.
    platform::ShowMessage(QStringLiteral("Ошибка"), text, platform::MbOk, platform::MsgIcon::Error);
}

TForm7::TForm7(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("Буферизация данных"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(548, 185);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    setFont(font);

    GroupBox1 = new QGroupBox(QStringLiteral("Чтение данных в буфер"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(4, 0, 541, 73);
    ProgressBar1 = Bar(GroupBox1, "ProgressBar1");
    Label1 = Label(GroupBox1, "Label1", kLabel1);

    GroupBox2 = new QGroupBox(QStringLiteral("Размещение объектов в буфере"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(4, 76, 541, 73);
    ProgressBar2 = Bar(GroupBox2, "ProgressBar2");
    Label2 = Label(GroupBox2, "Label2", kLabel2);

    CheckBox1 = new QCheckBox(QStringLiteral("Выполнять при запуске программы"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // Where Arial is missing its stand-in runs wider: the caption shrinks until it ends before
    // the first button.
    QFont boxFont = font;
    // The box starts at x 8 and the first button at x 224, so a caption at most 214 wide ends
    // before the button. Example: an 11 px caption 230 wide drops to 10 px and is measured again.
    // At 8 px the loop stops, even if the caption is still wider.
    while (CheckBox1->sizeHint().width() > 214 && boxFont.pixelSize() > 8) {
        boxFont.setPixelSize(boxFont.pixelSize() - 1);
        CheckBox1->setFont(boxFont);
    }
    // The width never goes below 201, even when the hint is narrower.
    CheckBox1->setGeometry(8, 160, std::max(CheckBox1->sizeHint().width(), 201), 17);

    Button1 = Button(this, "Button1", QStringLiteral("Загрузка"), 224);
    Button2 = Button(this, "Button2", QStringLiteral("Выгрузка"), 304);
    Button3 = Button(this, "Button3", QStringLiteral("Выход"), 384);
    Button4 = Button(this, "Button4", QStringLiteral("Справка"), 464);
    connect(Button1, &QPushButton::clicked, this, &TForm7::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm7::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm7::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm7::Button4Click);

    AHelp = new QAction(this);
    AHelp->setObjectName(QStringLiteral("AHelp"));
    AHelp->setShortcut(QKeySequence(Qt::Key_F1));
    // F1 works wherever the focus is inside the dialog's window.
    AHelp->setShortcutContext(Qt::WindowShortcut);
    addAction(AHelp);
    connect(AHelp, &QAction::triggered, this, &TForm7::AHelpExecute);

    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    // Last, because FormCreate sets the bars, labels, buttons and check box created above.
    FormCreate();
}

TForm7::~TForm7() {
    if (Form7 == this)
        Form7 = nullptr;
}

void TForm7::Execute(QWidget* parent) {
    Form7 = new TForm7(parent);
    // exec() blocks until the dialog closes.
    Form7->exec();
}

void TForm7::FormCreate() {
    ObjectsTotal = GetBufferedObjectCount();
    BytesUsed = GetBufferedMemorySize();
    // Counts left from a run that buffered nothing do not make the models buffered.
    const bool buffered = ObjectsTotal > 0 && BytesUsed != 0 && TemperatureBuffered();
    if (buffered) {
        ProgressBar1->setValue(100);
        ProgressBar2->setValue(100);
        ShowLabels();
    }
    ShowState(buffered);
    // Unchecked while no settings store exists.
    CheckBox1->setChecked(RSettings && RSettings->GetAutoBuffering());
}

void TForm7::ShowState(bool buffered) {
    // Exactly one of "Загрузка" and "Выгрузка" is enabled at a time.
    Button1->setEnabled(!buffered);
    Button2->setEnabled(buffered);
}

void TForm7::ShowLabels() {
    Label1->setText(kLabel1 + QStringLiteral(" %1 байт").arg(BytesUsed));
    Label2->setText(kLabel2 + QStringLiteral(" %1").arg(ObjectsTotal));
}

void TForm7::RepaintNow() {
    // The load runs inside the click handler, so the event loop cannot paint. repaint() draws at
    // once, here for the dialog and its owner's window.
    repaint();
    if (QWidget* owner = parentWidget())
        owner->window()->repaint();
}

void TForm7::ShowRows(int percent) {
    ProgressBar1->setValue(percent);
    // Repaints only the dialog, unlike ShowBytes and ShowObjects.
    repaint();
}

void TForm7::ShowBytes(std::int32_t bytes) {
    // The latest figure is kept so the label and FormClose agree. Button1Click replaces it with
    // the run's result when the run ends.
    BytesUsed = bytes;
    Label1->setText(kLabel1 + QStringLiteral(" %1 байт").arg(BytesUsed));
    RepaintNow();
}

void TForm7::ShowObjects(int percent) {
    ProgressBar2->setValue(percent);
    RepaintNow();
}

void TForm7::Button1Click() {
    // Zeroed before the run starts calling back with progress.
    RowsDone = RowsTotal = ObjectsTotal = ObjectsDone = 0;
    WaitCursor wait;
    try {
        const BufferingResult result =
            BufferTemperatureModels(*TemperatureBase, CatalogueConnectionSettings(), this);
        BytesUsed = result.Bytes;
        ObjectsTotal = result.Objects;
        ShowLabels();
        repaint();
        ShowState(true);
    } catch (...) {
        // Nothing was buffered: the dialog stays as a run that loaded nothing leaves it.
        ObjectsTotal = 0;
        BytesUsed = 0;
        ProgressBar1->setValue(0);
        ProgressBar2->setValue(0);
        Label1->setText(kLabel1);
        Label2->setText(kLabel2);
        // Called inside the handler, as ShowBufferingError requires, so it can rethrow and name
        // the cause.
        ShowBufferingError();
    }
}

void TForm7::Button2Click() {
    WaitCursor wait;
    // Unlike a failed load, the labels then read "0 байт" and "0" instead of their bare captions.
    FreeBufferedModels();
    ObjectsTotal = 0;
    BytesUsed = 0;
    ProgressBar1->setValue(0);
    ProgressBar2->setValue(0);
    ShowLabels();
    ShowState(false);
}

void TForm7::Button3Click() {
    close();
}

void TForm7::Button4Click() {
    AHelpExecute();
}

void TForm7::AHelpExecute() {
    int topic = HelpTopic::Buffering;
    ShowHelpTopic(topic);
}

void TForm7::done(int result) {
    // Runs before QDialog::done, while the widgets still exist. QDialog routes reject and the
    // close box here as well.
    FormClose();
    QDialog::done(result);
}

void TForm7::FormClose() {
    // exchange returns the old value: the first call sees false and proceeds, and any later call
    // returns early.
    if (std::exchange(closed_, true))
        return;
    const bool buffered = TemperatureBuffered();
    // Zero unless the temperature models are still buffered, e.g. after "Выгрузка" or a failed
    // load. The next FormCreate then shows the models as not loaded.
    SetBufferedObjectCount(buffered ? ObjectsTotal : 0);
    SetBufferedMemorySize(buffered ? BytesUsed : 0);
    if (RSettings)
        RSettings->SetAutoBuffering(CheckBox1->isChecked());
}
