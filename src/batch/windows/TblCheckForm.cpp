#include "batch/windows/TblCheckForm.h"

#include "batch/windows/SpecWindowSupport.h"
#include "platform/Chooser.h"
#include "platform/Messages.h"
#include "platform/Text1251.h"
#include "shell/Global.h"

#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QFont>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTextEdit>
#include <QShowEvent>
#include <QTime>

TTblCheckFrm* TblCheckFrm = nullptr;

namespace {

const QString kRule(66, u'_');

QString Today() { return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat); }
QString Now() { return QLocale().toString(QTime::currentTime(), QLocale::ShortFormat); }

} // namespace

QByteArray CheckReportBytes(const QString& sourcePath, const std::array<QString, 4>& logs,
                            const QString& date, const QString& time) {
    QByteArray bytes;
    auto line = [&bytes](const QString& text) { bytes += platform::ToCp1251(text) + "\r\n"; };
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

QString CheckReportFileName(const QString& chosen) { return chosen + QStringLiteral(".txt"); }

TTblCheckFrm::TTblCheckFrm(QWidget* owner, CheckRequests& requests)
    : QDialog(owner), requests_(requests) {
    setObjectName(QStringLiteral("TblCheckFrm"));
    setWindowTitle(QStringLiteral("Проверка исходных данных"));
    setFont(QFont(QStringLiteral("Arial"), 8));
    setFixedSize(486, 333);
    setAttribute(Qt::WA_DeleteOnClose);

    Edit1 = new QLineEdit(QStringLiteral("В исходных данных обнаружены ошибки. Исправьте ошибки "
                                         "и запустите задачу снова!"),
                          this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(8, 8, 470, 21);

    GroupBox2 = new QGroupBox(QStringLiteral("Результаты проверки"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(8, 34, 470, 184);
    RichEdit1 = new QTextEdit(GroupBox2);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setGeometry(8, 18, 454, 158);
    RichEdit1->setAcceptRichText(false);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    GroupBox1 = new QGroupBox(QStringLiteral("Выполнить действия"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 222, 470, 72);
    auto box = [this](const char* name, const QString& text, int top) {
        auto* check = new QCheckBox(text, GroupBox1);
        check->setObjectName(QString::fromLatin1(name));
        check->setGeometry(8, top, 450, 17);
        check->setChecked(true);
        return check;
    };
    CheckBox1 = box("CheckBox1", QStringLiteral("Создать отчет об ошибках"), 16);
    CheckBox2 = box("CheckBox2", QStringLiteral("Сохранить сведения об ошибках в файле исходных данных"), 33);
    CheckBox3 = box("CheckBox3", QStringLiteral("Открыть файл исходных данных"), 50);

    auto button = [this](const char* name, const QString& text, int left) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(left, 302, 75, 25);
        return b;
    };
    Button1 = button("Button1", QStringLiteral("OK"), 241);
    Button2 = button("Button2", QStringLiteral("Отмена"), 322);
    Button3 = button("Button3", QStringLiteral("Справка"), 403);
    Button1->setDefault(true);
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
    RichEdit1->append(QStringLiteral("Файл: ") + SourcePath);
    RichEdit1->append(QStringLiteral("Дата: ") + Today());
    RichEdit1->append(QStringLiteral("Время: ") + Now());
    RichEdit1->append(kRule);
    for (const QString& log : Logs)
        RichEdit1->append(log);
}

void TTblCheckFrm::Button1Click() {
    hide();
    RepaintWithMainWindow(nullptr);
    HourglassCursor hourglass;
    const QString date = Today();
    const QString time = Now();

    if (CheckBox1->isChecked()) {
        const std::optional<QString> chosen = platform::Choose(
            {platform::ChooserRequest::SaveFile, QString(), QStringLiteral("Text files (*.txt *.TXT)"), {}});
        if (chosen) {
            QFile report(CheckReportFileName(*chosen));
            if (!report.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                report.write(CheckReportBytes(SourcePath, Logs, date, time)) < 0 ||
                !report.flush()) {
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
