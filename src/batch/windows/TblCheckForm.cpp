#include "batch/windows/TblCheckForm.h"

#include "batch/windows/SpecWindowSupport.h"
#include "platform/gui/Chooser.h"
#include "platform/core/Messages.h"
#include "platform/core/System.h"
#include "shell/Global.h"

#include <QCheckBox>
#include <QDate>
#include <QFileInfo>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QTime>
#include <QVBoxLayout>
#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <unistd.h>

TTblCheckFrm* TblCheckFrm = nullptr;

namespace {

const QString kRule(66, u'_');

// Russian forms, as the rest of the report is Russian, whatever the system's locale.
const QLocale kRussian(QLocale::Russian, QLocale::Russia);
QString Today() {
    return kRussian.toString(QDate::currentDate(), QLocale::ShortFormat);
}
QString Now() {
    return kRussian.toString(QTime::currentTime(), QLocale::ShortFormat);
}

// Only into a regular file: a FIFO under the name would keep the program waiting for a reader.
bool WriteReport(const QString& path, const QByteArray& bytes) {
    QString reason;
    const int fd = platform::OpenRegularFile(path, O_WRONLY | O_CREAT | O_TRUNC, reason);
    if (fd < 0)
        return false;
    const char* data = bytes.constData();
    std::size_t left = std::size_t(bytes.size());
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            ::close(fd);
            return false;
        }
        data += written;
        left -= std::size_t(written);
    }
    return ::close(fd) == 0;
}

} // namespace

QByteArray CheckReportBytes(const QString& sourcePath, const std::array<QString, 4>& logs,
                            const QString& date, const QString& time) {
    QByteArray bytes;
    auto line = [&bytes](const QString& text) { bytes += text.toUtf8() + "\r\n"; };
    line(QStringLiteral("Результаты проверки файла исходных данных"));
    line(QStringLiteral("Файл: ") + sourcePath);
    line(QStringLiteral("Дата: ") + date);
    line(QStringLiteral("Время: ") + time);
    line(kRule);
    for (const QString& log : logs) {
        if (log.isEmpty())
            continue;
        // Text mode: every line break of the log is written as CR LF.
        for (const QString& logLine : log.split(u'\n'))
            line(logLine);
        line(kRule);
    }
    return bytes;
}

QString CheckReportFileName(const QString& chosen) {
    const QString extension = QStringLiteral(".txt");
    return chosen.endsWith(extension, Qt::CaseInsensitive) ? chosen : chosen + extension;
}

TTblCheckFrm::TTblCheckFrm(QWidget* owner, CheckRequests& requests)
    : QDialog(owner), requests_(requests) {
    setObjectName(QStringLiteral("TblCheckFrm"));
    setWindowTitle(QStringLiteral("Проверка исходных данных"));
    setFont(QFont(QStringLiteral("Arial"), 8));
    // Resizable, its lines wrapped: a log line is read whole at any width.
    setMinimumSize(486, 333);
    resize(486, 333);
    setSizeGripEnabled(true);
    setAttribute(Qt::WA_DeleteOnClose);

    Edit1 = new QLineEdit(QStringLiteral("В исходных данных обнаружены ошибки. Исправьте ошибки "
                                         "и запустите задачу снова!"),
                          this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Never narrower than its sentence; the frame and the text margins take about 12 pixels.
    Edit1->setMinimumWidth(Edit1->fontMetrics().horizontalAdvance(Edit1->text()) + 12);
    Edit1->setCursorPosition(0);

    GroupBox2 = new QGroupBox(QStringLiteral("Результаты проверки"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    // Plain text lays out only the lines in view: a large faulty sheet gives hundreds of
    // thousands of lines, which a rich-text box would lay out whole before showing any.
    RichEdit1 = new QPlainTextEdit(GroupBox2);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* logLayout = new QVBoxLayout(GroupBox2);
    logLayout->addWidget(RichEdit1);

    GroupBox1 = new QGroupBox(QStringLiteral("Выполнить действия"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* actions = new QVBoxLayout(GroupBox1);
    actions->setSpacing(2);
    auto box = [this, actions](const char* name, const QString& text) {
        auto* check = new QCheckBox(text, GroupBox1);
        check->setObjectName(QString::fromLatin1(name));
        check->setChecked(true);
        actions->addWidget(check);
        return check;
    };
    CheckBox1 = box("CheckBox1", QStringLiteral("Создать отчет об ошибках"));
    CheckBox2 =
        box("CheckBox2", QStringLiteral("Сохранить сведения об ошибках в файле исходных данных"));
    CheckBox3 = box("CheckBox3", QStringLiteral("Открыть файл исходных данных"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto button = [this, buttons](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFixedSize(75, 25);
        buttons->addWidget(b);
        return b;
    };
    Button1 = button("Button1", QStringLiteral("OK"));
    Button2 = button("Button2", QStringLiteral("Отмена"));
    Button3 = button("Button3", QStringLiteral("Справка"));
    Button1->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 6);
    layout->addWidget(Edit1);
    layout->addWidget(GroupBox2, 1);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, [this] {
        Button1Click();
        accept();
    });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    TblCheckFrm = this;
}

TTblCheckFrm::~TTblCheckFrm() {
    if (TblCheckFrm == this)
        TblCheckFrm = nullptr;
}

void TTblCheckFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TTblCheckFrm::FormShow() {
    const QStringList header{QStringLiteral("Файл: ") + SourcePath,
                             QStringLiteral("Дата: ") + Today(), QStringLiteral("Время: ") + Now(),
                             kRule};
    RichEdit1->setPlainText(header.join(u'\n'));
    // Each log goes in whole, after the text so far, with no undo record: a large faulty sheet
    // gives hundreds of thousands of lines, and undoing the fill has no meaning.
    QTextDocument* text = RichEdit1->document();
    const bool undo = text->isUndoRedoEnabled();
    text->setUndoRedoEnabled(false);
    QTextCursor end(text);
    end.movePosition(QTextCursor::End);
    for (const QString& log : Logs) {
        end.insertBlock();
        end.insertText(log);
    }
    text->setUndoRedoEnabled(undo);
    RichEdit1->moveCursor(QTextCursor::Start);
}

void TTblCheckFrm::Button1Click() {
    hide();
    RepaintWithMainWindow(nullptr);
    HourglassCursor hourglass;
    const QString date = Today();
    const QString time = Now();

    if (CheckBox1->isChecked()) {
        // The extension may yet be added to the name given: the replacing is asked of the name
        // written, and "No" asks for a name again.
        std::optional<QString> target;
        while (const std::optional<QString> chosen =
                   platform::Choose({platform::ChooserRequest::SaveFile,
                                     QString(),
                                     QStringLiteral("Text files (*.txt *.TXT)"),
                                     {},
                                     false})) {
            const QString name = CheckReportFileName(*chosen);
            if (!QFileInfo::exists(name) || platform::ConfirmReplace(name)) {
                target = name;
                break;
            }
        }
        if (target) {
            if (!WriteReport(*target, CheckReportBytes(SourcePath, Logs, date, time))) {
                platform::ShowMessage(QStringLiteral("Ошибка"),
                                      QStringLiteral("Ошибка при создании файла отчета!"));
                return;
            }
        }
    }
    if (CheckBox2->isChecked())
        requests_.KeepErrorMarks = true;
    if (CheckBox3->isChecked())
        requests_.OpenSourceAfterCheck = true;
    RepaintWithMainWindow(nullptr);
}

void TTblCheckFrm::Button3Click() {
    int topic = 6;
    ShowHelpTopic(topic);
}
