// The check-result dialog: what it shows, the report's bytes and the two requests.
#include "batch/windows/TblCheckForm.h"
#include "batch/TemperatureBatch.h"
#include "platform/gui/Chooser.h"
#include "platform/core/Messages.h"
#include "platform/core/System.h"
#include "support/FileDialogUser.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The rule line the report writes after its header and after each non-empty log.
const QByteArray kRule(66, '_');

// A missing file reads as "<missing>", which matches no expected content.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(CheckReport, BytesLineByLine) {
    const std::array<QString, 4> logs{QStringLiteral("строка 1\nстрока 2"), QString(),
                                      QStringLiteral("уровень"), QString()};
    // UTF-8 as written by hand, not by the code's own conversion.
    const QByteArray expected =
        "\xD0\xA0\xD0\xB5\xD0\xB7\xD1\x83\xD0\xBB\xD1\x8C\xD1\x82\xD0\xB0\xD1\x82\xD1\x8B "
        "\xD0\xBF\xD1\x80\xD0\xBE\xD0\xB2\xD0\xB5\xD1\x80\xD0\xBA\xD0\xB8 "
        "\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB\xD0\xB0 "
        "\xD0\xB8\xD1\x81\xD1\x85\xD0\xBE\xD0\xB4\xD0\xBD\xD1\x8B\xD1\x85 "
        "\xD0\xB4\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD1\x85\r\n"
        "\xD0\xA4\xD0\xB0\xD0\xB9\xD0\xBB: C:/\xD0\xB4/a.xlsx\r\n"
        "\xD0\x94\xD0\xB0\xD1\x82\xD0\xB0: 14.12.2026\r\n"
        "\xD0\x92\xD1\x80\xD0\xB5\xD0\xBC\xD1\x8F: 09:00\r\n" +
        kRule +
        "\r\n\xD1\x81\xD1\x82\xD1\x80\xD0\xBE\xD0\xBA\xD0\xB0 1\r\n"
        "\xD1\x81\xD1\x82\xD1\x80\xD0\xBE\xD0\xBA\xD0\xB0 2\r\n" +
        kRule + "\r\n\xD1\x83\xD1\x80\xD0\xBE\xD0\xB2\xD0\xB5\xD0\xBD\xD1\x8C\r\n" + kRule + "\r\n";
    // In the expected bytes, kRule appears three times: after the header, after the first log and
    // after the third. The two empty logs add no line, and every line ends in CRLF.
    EXPECT_EQ(CheckReportBytes(QStringLiteral("C:/д/a.xlsx"), logs, QStringLiteral("14.12.2026"),
                               QStringLiteral("09:00")),
              expected);
    // No log at all: the five header lines only.
    EXPECT_EQ(CheckReportBytes(QString(), {}, QString(), QString()).count("\r\n"), 5);
}

TEST(CheckReport, TxtAppendedOnlyToANameWithoutIt) {
    // ".txt" counts in any letter case, but only at the very end. "report.txt.bak" gains it, and
    // "report." gains it after its own dot.
    const std::pair<const char*, const char*> cases[] = {
        {"/d/report", "/d/report.txt"},     {"/d/report.txt", "/d/report.txt"},
        {"/d/REPORT.TXT", "/d/REPORT.TXT"}, {"/d/report.txt.bak", "/d/report.txt.bak.txt"},
        {"/d/report.", "/d/report..txt"},
    };
    for (const auto& [chosen, written] : cases)
        EXPECT_EQ(CheckReportFileName(QString::fromUtf8(chosen)), QString::fromUtf8(written));
}

class TblCheckFormTest : public testing::Test {
protected:
    void SetUp() override {
        // The form is owned by the fixture and deleted in TearDown. requests outlives it and
        // receives the boxes' choices.
        form = new TTblCheckFrm(nullptr, requests);
        form->SourcePath = QStringLiteral("/tmp/исходные.xlsx");
        form->Logs = {QStringLiteral("ошибка 1\nошибка 2"), QString(), QString(),
                      QStringLiteral("расход")};
        form->show();
    }
    void TearDown() override { delete form; }

    CheckRequests requests;
    TTblCheckFrm* form = nullptr;
    // Both recorders live for the whole test, so every message and file question the dialog raises
    // is caught and answered from their queues.
    platform::MessageRecorder messages;
    platform::ChooserRecorder chooser;
    QTemporaryDir dir;
};

TEST_F(TblCheckFormTest, ShowsTheLogsAndAnEmptyLineForEachEmptyLog) {
    // The global TblCheckFrm points at the open dialog.
    EXPECT_EQ(TblCheckFrm, form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Проверка исходных данных"));
    const QStringList lines = form->RichEdit1->toPlainText().split(u'\n');
    // Four header lines and five log lines: two from the first log, an empty line for each of the
    // two empty logs, and "расход". Unlike the report, the display has no title line and no rule
    // between logs.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], QStringLiteral("Файл: /tmp/исходные.xlsx"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Дата: ")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Время: ")));
    EXPECT_EQ(lines[3], QString(66, u'_'));
    EXPECT_EQ(lines.mid(4), QStringList({"ошибка 1", "ошибка 2", "", "", "расход"}));
    for (QCheckBox* box : {form->CheckBox1, form->CheckBox2, form->CheckBox3})
        EXPECT_TRUE(box->isChecked());
}

TEST_F(TblCheckFormTest, OkWritesTheReportUnderTheChosenNameAndSetsBothRequests) {
    const QString chosen = dir.filePath("report.txt");
    QFile old(chosen);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(10000, 'x')); // replaced, not appended to
    old.close();
    chooser.QueueAnswer(chosen);
    messages.QueueAnswer(platform::MsgResult::Yes); // asked, since the dialog does not ask
    // The report is built from Logs, so an edit in the box must not reach it.
    form->RichEdit1->setPlainText(QStringLiteral("правка пользователя"));
    form->Button1->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    ASSERT_EQ(chooser.Requests().size(), 1u);
    EXPECT_EQ(chooser.Requests()[0].kind, platform::ChooserRequest::SaveFile);
    // The chosen name already ends in .txt, so no second extension is added.
    EXPECT_FALSE(QFile::exists(chosen + ".txt"));
    const QByteArray report = ReadAll(chosen);
    const QStringList lines = QString::fromUtf8(report).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("Результаты проверки файла исходных данных"));
    EXPECT_EQ(lines[1], QStringLiteral("Файл: /tmp/исходные.xlsx"));
    // The Russian forms: day.month.year and a 24-hour clock.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Дата: \\d\\d\\.\\d\\d\\.\\d{4}$"))
                    .match(lines[2])
                    .hasMatch())
        << lines[2].toStdString();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^Время: \\d\\d:\\d\\d$")).match(lines[3]).hasMatch())
        << lines[3].toStdString();
    // The empty second and third logs leave the first log's rule directly followed by the fourth
    // log.
    EXPECT_TRUE(report.contains("\r\n" + QStringLiteral("ошибка 1\r\nошибка 2\r\n").toUtf8() +
                                kRule + "\r\n" + QStringLiteral("расход").toUtf8() + "\r\n" +
                                kRule + "\r\n"));
    EXPECT_TRUE(report.endsWith(kRule + "\r\n"));
    EXPECT_FALSE(report.contains("правка"));
    // Both requests are set because every box was left checked.
    EXPECT_TRUE(requests.KeepErrorMarks);
    EXPECT_TRUE(requests.OpenSourceAfterCheck);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_TRUE(messages.Messages()[0].text.contains(QStringLiteral("уже существует")));
}

// Through Qt's own dialog: the report file replaced is the one asked about, the name with ".txt"
// added; "No" leaves it as it was and asks for a name again.
TEST_F(TblCheckFormTest, TheReportReplacesAFileOnlyWhenTheUserSaysSo) {
    const QString written = dir.filePath("notes.txt");
    QFile mine(written);
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("the user's notes");
    mine.close();
    // The first Qt dialog gets "notes", which gains ".txt" and then names the existing file. The
    // second gets the full notes.txt path.
    testing_support::FileDialogUser user({dir.filePath("notes"), written});
    QByteArray atSecondDialog;
    // Read as the second dialog opens, so it shows whether the "No" left the user's file
    // untouched.
    user.beforeTyping = [&](int turn) {
        if (turn == 2)
            atSecondDialog = ReadAll(written);
    };
    messages.QueueAnswer(platform::MsgResult::No);
    messages.QueueAnswer(platform::MsgResult::Yes);
    form->Button1->click();
    // The Qt dialogs themselves must raise no box. Both replace questions come through the
    // recorder.
    EXPECT_TRUE(user.BoxTexts().isEmpty()) << user.BoxTexts().join(u'|').toStdString();
    EXPECT_EQ(user.Turns(), 2);
    EXPECT_EQ(atSecondDialog, "the user's notes");
    const QString question = QStringLiteral("Файл \"%1\" уже существует.\nЗаменить его?")
                                 .arg(QDir::toNativeSeparators(written));
    EXPECT_EQ(messages.Texts().join(u'|').toStdString(),
              QStringList({question, question}).join(u'|').toStdString());
    EXPECT_TRUE(ReadAll(written).startsWith("\xD0\xA0\xD0\xB5")); // "Ре", the report's first line
    EXPECT_FALSE(QFile::exists(written + ".txt"));
}

// What lies at the name chosen for the report: a FIFO is refused at once (no program reading it
// would keep the dialog waiting for good), a file is replaced only when the user says so.
struct ReportTarget {
    const char* name;
    std::function<void(const QString& path)> make; // nothing: a new name
    // asked: whether the replace question is expected. written: whether the report lands at the
    // path.
    bool asked;
    bool written;
};
void PrintTo(const ReportTarget& c, std::ostream* os) {
    *os << c.name;
}

class ReportTargets : public TblCheckFormTest,
                      public testing::WithParamInterface<ReportTarget> {};

TEST_P(ReportTargets, AreWrittenOrRefusedWithinSeconds) {
    const ReportTarget& c = GetParam();
    const QString path = dir.filePath("report.txt");
    if (c.make)
        c.make(path);
    chooser.QueueAnswer(path);
    messages.QueueAnswer(platform::MsgResult::Yes);
    // A writer stuck waiting for a FIFO's reader is let go after a while, so that the test fails
    // rather than hangs.
    std::promise<void> clicked;
    // Waits up to five seconds for the click to end. If it has not, the thread opens the path for
    // reading without blocking, which frees a writer blocked opening a FIFO, and keeps the
    // descriptor until the click ends. The future is moved into the lambda, and path stays alive
    // until join.
    std::thread reader([&path, done = clicked.get_future()] {
        if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
            return;
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
        done.wait();
        if (fd >= 0)
            ::close(fd);
    });
    QElapsedTimer timer;
    timer.start();
    form->Button1->click();
    const qint64 elapsed = timer.elapsed();
    clicked.set_value();
    reader.join();
    // Three seconds is below the thread's five, so a click that ended only because the thread
    // opened the FIFO still fails.
    EXPECT_LT(elapsed, 3000);
    QStringList expected;
    if (c.asked)
        expected << QStringLiteral("Файл \"%1\" уже существует.\nЗаменить его?")
                        .arg(QDir::toNativeSeparators(path));
    if (!c.written)
        expected << QStringLiteral("Ошибка при создании файла отчета!");
    EXPECT_EQ(messages.Texts().join(u'|').toStdString(), expected.join(u'|').toStdString());
    struct stat st {};
    // lstat looks at the name itself, so a FIFO still standing there is seen as a FIFO.
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
    if (c.written)
        EXPECT_TRUE(ReadAll(path).startsWith(
            QStringLiteral("Результаты проверки файла исходных данных\r\n").toUtf8()));
    else
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// The FIFO is asked about, then refused with the error and left in place. An existing file is
// asked about and replaced. A new name is written without a question.
INSTANTIATE_TEST_SUITE_P(
    Names, ReportTargets,
    testing::Values(ReportTarget{"Fifo",
                                 [](const QString& path) {
                                     ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644),
                                               0);
                                 },
                                 true, false},
                    ReportTarget{"ExistingFileReplaced",
                                 [](const QString& path) {
                                     QFile old(path);
                                     ASSERT_TRUE(old.open(QIODevice::WriteOnly));
                                     old.write(QByteArray(10000, 'x'));
                                 },
                                 true, true},
                    ReportTarget{"NewName", nullptr, false, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TblCheckFormTest, BoxesClearedOrCancelSetNothing) {
    for (QCheckBox* box : {form->CheckBox1, form->CheckBox2, form->CheckBox3})
        box->setChecked(false);
    // With every box cleared, OK asks for no file and sets no request.
    form->Button1->click();
    EXPECT_TRUE(chooser.Requests().empty());
    EXPECT_FALSE(requests.KeepErrorMarks || requests.OpenSourceAfterCheck);

    // A second dialog sharing requests. Button2 rejects it and leaves both requests unset.
    TTblCheckFrm second(nullptr, requests);
    second.show();
    second.Button2->click();
    EXPECT_EQ(second.result(), QDialog::Rejected);
    EXPECT_FALSE(requests.KeepErrorMarks || requests.OpenSourceAfterCheck);
}

TEST_F(TblCheckFormTest, CancelledFileDialogStillSetsTheRequests) {
    // nullopt cancels the file dialog. The requests still follow the boxes, and clearing CheckBox3
    // clears only OpenSourceAfterCheck.
    chooser.QueueAnswer(std::nullopt);
    form->CheckBox3->setChecked(false);
    form->Button1->click();
    EXPECT_TRUE(requests.KeepErrorMarks);
    EXPECT_FALSE(requests.OpenSourceAfterCheck);
}

TEST_F(TblCheckFormTest, UnwritableReportIsReportedAndSetsNothing) {
    // A folder that does not exist, so the report cannot be created. The dialog still accepts but
    // sets no request.
    chooser.QueueAnswer(dir.filePath("missing-folder/report"));
    form->Button1->click();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, QStringLiteral("Ошибка при создании файла отчета!"));
    EXPECT_EQ(messages.Messages()[0].caption, QStringLiteral("Ошибка"));
    EXPECT_FALSE(requests.KeepErrorMarks || requests.OpenSourceAfterCheck);
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

// Real log lines are longer than the dialog is wide: each is wrapped and read whole, at the
// first size and after the user makes the dialog larger.
TEST_F(TblCheckFormTest, EveryLineReadableAndTheDialogResizable) {
    TTblCheckFrm dialog(nullptr, requests);
    // The dialog lives on the stack, so delete-on-close is turned off.
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    dialog.SourcePath = QStringLiteral("/home/user/Проекты/Установка 12/Исходные данные.xlsx");
    dialog.Logs[0] = QStringLiteral(
        "Страница: Температура; Запись: 6; Поле: Тип среды (3). Ошибка: Указанное значение не "
        "принадлежит допустимому диапазону\n"
        "Страница: Температура; Запись: 7; Поле: Макс температура процесса (5). Ошибка: "
        "Максимальное значение параметра не может быть меньше минимального значения!\n"
        "Страница: Температура; Запись: 9; Поле: Категория смеси (18). Ошибка: Для "
        "вызрывозащищенного исполнения не указана категория смеси");
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.size(), QSize(486, 333));
    // A horizontal maximum of 0 means long lines wrap instead of scrolling.
    EXPECT_EQ(dialog.RichEdit1->horizontalScrollBar()->maximum(), 0);
    const QFontMetrics metrics(dialog.Edit1->font());
    EXPECT_LE(metrics.horizontalAdvance(dialog.Edit1->text()),
              dialog.Edit1->contentsRect().width());
    QDir().mkpath(DRAVONEL_SCREENSHOTS);
    EXPECT_TRUE(dialog.grab().save(QStringLiteral(DRAVONEL_SCREENSHOTS "/check-result.png")));

    const int editWidth = dialog.RichEdit1->width();
    dialog.resize(800, 500);
    QApplication::processEvents();
    // Resizing adds 314 pixels of width (800 - 486). The box must take more than 250 of them and
    // still wrap.
    EXPECT_GT(dialog.RichEdit1->width(), editWidth + 250);
    EXPECT_EQ(dialog.RichEdit1->horizontalScrollBar()->maximum(), 0);
}

// The largest sheet the batch takes, every row with only column B filled (17 faults a row): the
// dialog shows within seconds, every line in its box in order, the first at the top, the last
// reached by the scroll bar. A rich-text box took minutes and gigabytes over it.
TEST_F(TblCheckFormTest, LargeLogShownWholeWithinSeconds) {
    const int rows = MaxBatchRows();
    // One line per fault; columns 3 through 19 give 17 per row.
    auto line = [](int row, int column) {
        return QStringLiteral("Страница: Температура; Запись: ") + QString::number(row) +
               QStringLiteral("; Поле: Поле (") + QString::number(column) +
               QStringLiteral("). Ошибка: Не указано значение параметра");
    };
    QString temperature;
    for (int row = 6; row < 6 + rows; ++row)
        for (int column = 3; column < 20; ++column)
            temperature += line(row, column) + u'\n';
    // Drops the last newline so the log ends on its last line, not an empty one.
    temperature.chop(1);
    TTblCheckFrm dialog(nullptr, requests);
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    dialog.SourcePath = QStringLiteral("/tmp/большой.xlsx");
    dialog.Logs = {temperature, QString(), QStringLiteral("уровень"), QString()};

    QElapsedTimer shown;
    shown.start();
    dialog.show();
    dialog.repaint();
    QApplication::processEvents();
    // Seconds even in the instrumented build.
    EXPECT_LT(shown.elapsed(), 30000);

    const QTextDocument& text = *dialog.RichEdit1->document();
    // 4 header lines, rows * 17 log lines, then an empty line, "уровень" and another empty line.
    // With 100 rows that is 4 + 1700 + 3 = 1707.
    ASSERT_EQ(text.blockCount(), 4 + rows * 17 + 3);
    EXPECT_EQ(text.firstBlock().text(), QStringLiteral("Файл: /tmp/большой.xlsx"));
    // Block 4 is the first log line (row 6, column 3). Block 3 + rows * 17 is the last (row 5 +
    // rows, column 19).
    EXPECT_EQ(text.findBlockByNumber(4).text(), line(6, 3));
    EXPECT_EQ(text.findBlockByNumber(3 + rows * 17).text(), line(5 + rows, 19));
    EXPECT_EQ(text.lastBlock().text(), QString());
    EXPECT_EQ(text.lastBlock().previous().text(), QStringLiteral("уровень"));
    // The cursor starts at the top and the first line is the one shown there.
    EXPECT_EQ(dialog.RichEdit1->textCursor().position(), 0);
    EXPECT_EQ(dialog.RichEdit1->cursorForPosition(QPoint(0, 0)).blockNumber(), 0);
    // Nothing to undo: the fill keeps no copy of the lines, and an undo cannot empty the box.
    EXPECT_FALSE(text.isUndoAvailable());

    QScrollBar* bar = dialog.RichEdit1->verticalScrollBar();
    // Scrolled to the end, a point two pixels above the viewport's bottom-left must fall in the
    // last block.
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    const QRect view = dialog.RichEdit1->viewport()->rect();
    EXPECT_EQ(dialog.RichEdit1->cursorForPosition(view.bottomLeft() - QPoint(0, 2)).block(),
              text.lastBlock());
    EXPECT_EQ(dialog.RichEdit1->horizontalScrollBar()->maximum(), 0);
}

TEST_F(TblCheckFormTest, HelpTopicSix) {
    int shown = -1;
    // The previous viewer is put back before the check.
    auto previous = platform::SetHelpViewer([&](const QString&, int topic) { shown = topic; });
    form->Button3->click();
    platform::SetHelpViewer(previous);
    EXPECT_EQ(shown, 6);
}

} // namespace
