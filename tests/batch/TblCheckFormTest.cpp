// The check-result dialog: what it shows, the report's bytes and the two requests.
#include "batch/windows/TblCheckForm.h"
#include "platform/Chooser.h"
#include "platform/Messages.h"
#include "platform/System.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

const QByteArray kRule(66, '_');

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(CheckReport, BytesLineByLine) {
    const std::array<QString, 4> logs{QStringLiteral("строка 1\nстрока 2"), QString(),
                                      QStringLiteral("уровень"), QString()};
    const QByteArray expected =
        "\xD0\xE5\xE7\xF3\xEB\xFC\xF2\xE0\xF2\xFB \xEF\xF0\xEE\xE2\xE5\xF0\xEA\xE8 \xF4\xE0\xE9"
        "\xEB\xE0 \xE8\xF1\xF5\xEE\xE4\xED\xFB\xF5 \xE4\xE0\xED\xED\xFB\xF5\r\n"
        "\xD4\xE0\xE9\xEB: C:/\xE4/a.xlsx\r\n"
        "\xC4\xE0\xF2\xE0: 14.12.2026\r\n"
        "\xC2\xF0\xE5\xEC\xFF: 09:00\r\n" +
        kRule + "\r\n\xF1\xF2\xF0\xEE\xEA\xE0 1\r\n\xF1\xF2\xF0\xEE\xEA\xE0 2\r\n" + kRule +
        "\r\n\xF3\xF0\xEE\xE2\xE5\xED\xFC\r\n" + kRule + "\r\n";
    EXPECT_EQ(CheckReportBytes(QStringLiteral("C:/д/a.xlsx"), logs, QStringLiteral("14.12.2026"),
                               QStringLiteral("09:00")),
              expected);
    // No log at all: the five header lines only.
    EXPECT_EQ(CheckReportBytes(QString(), {}, QString(), QString()).count("\r\n"), 5);
}

class TblCheckFormTest : public testing::Test {
protected:
    void SetUp() override {
        form = new TTblCheckFrm(nullptr, requests);
        form->SourcePath = QStringLiteral("/tmp/исходные.xlsx");
        form->Logs = {QStringLiteral("ошибка 1\nошибка 2"), QString(), QString(),
                      QStringLiteral("расход")};
        form->show();
    }
    void TearDown() override { delete form; }

    CheckRequests requests;
    TTblCheckFrm* form = nullptr;
    platform::MessageRecorder messages;
    platform::ChooserRecorder chooser;
    QTemporaryDir dir;
};

TEST_F(TblCheckFormTest, ShowsTheLogsAndAnEmptyLineForEachEmptyLog) {
    EXPECT_EQ(TblCheckFrm, form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Проверка исходных данных"));
    const QStringList lines = form->RichEdit1->toPlainText().split(u'\n');
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], QStringLiteral("Файл: /tmp/исходные.xlsx"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Дата: ")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Время: ")));
    EXPECT_EQ(lines[3], QString(66, u'_'));
    EXPECT_EQ(lines.mid(4), QStringList({"ошибка 1", "ошибка 2", "", "", "расход"}));
    for (QCheckBox* box : {form->CheckBox1, form->CheckBox2, form->CheckBox3})
        EXPECT_TRUE(box->isChecked());
}

TEST_F(TblCheckFormTest, OkWritesTheReportWithTxtAppendedAndSetsBothRequests) {
    const QString chosen = dir.filePath("report.txt");
    QFile old(chosen + ".txt");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(10000, 'x')); // replaced, not appended to
    old.close();
    chooser.QueueAnswer(chosen);
    form->RichEdit1->setPlainText(QStringLiteral("правка пользователя"));
    form->Button1->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    ASSERT_EQ(chooser.Requests().size(), 1u);
    EXPECT_EQ(chooser.Requests()[0].kind, platform::ChooserRequest::SaveFile);
    const QByteArray report = ReadAll(chosen + ".txt");
    EXPECT_TRUE(report.startsWith(CheckReportBytes(form->SourcePath, form->Logs, "", "").left(40)));
    EXPECT_TRUE(report.contains("\r\n\xEE\xF8\xE8\xE1\xEA\xE0 1\r\n\xEE\xF8\xE8\xE1\xEA\xE0 2\r\n" +
                                kRule + "\r\n\xF0\xE0\xF1\xF5\xEE\xE4\r\n" + kRule + "\r\n"));
    EXPECT_TRUE(report.endsWith(kRule + "\r\n"));
    EXPECT_FALSE(report.contains("правка"));
    EXPECT_TRUE(requests.KeepErrorMarks);
    EXPECT_TRUE(requests.OpenSourceAfterCheck);
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(TblCheckFormTest, BoxesClearedOrCancelSetNothing) {
    for (QCheckBox* box : {form->CheckBox1, form->CheckBox2, form->CheckBox3})
        box->setChecked(false);
    form->Button1->click();
    EXPECT_TRUE(chooser.Requests().empty());
    EXPECT_FALSE(requests.KeepErrorMarks || requests.OpenSourceAfterCheck);

    TTblCheckFrm second(nullptr, requests);
    second.show();
    second.Button2->click();
    EXPECT_EQ(second.result(), QDialog::Rejected);
    EXPECT_FALSE(requests.KeepErrorMarks || requests.OpenSourceAfterCheck);
}

TEST_F(TblCheckFormTest, CancelledFileDialogStillSetsTheRequests) {
    chooser.QueueAnswer(std::nullopt);
    form->CheckBox3->setChecked(false);
    form->Button1->click();
    EXPECT_TRUE(requests.KeepErrorMarks);
    EXPECT_FALSE(requests.OpenSourceAfterCheck);
}

TEST_F(TblCheckFormTest, UnwritableReportIsReportedAndSetsNothing) {
    chooser.QueueAnswer(dir.filePath("missing-folder/report"));
    form->Button1->click();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, QStringLiteral("Ошибка при создании файла отчета!"));
    EXPECT_EQ(messages.Messages()[0].caption, QStringLiteral("Ошибка"));
    EXPECT_FALSE(requests.KeepErrorMarks || requests.OpenSourceAfterCheck);
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

TEST_F(TblCheckFormTest, HelpTopicSix) {
    int shown = -1;
    auto previous = platform::SetHelpViewer([&](const QString&, int topic) { shown = topic; });
    form->Button3->click();
    platform::SetHelpViewer(previous);
    EXPECT_EQ(shown, 6);
}

} // namespace
