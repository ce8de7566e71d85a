#include "platform/core/Exceptions.h"
#include "platform/core/Messages.h"
#include "platform/core/System.h"
#include "shell/Global.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <gtest/gtest.h>

namespace {

// Runs each case under both decimal separators of the run.
class WithSeparator : public ::testing::TestWithParam<QChar> {
protected:
    void SetUp() override { SetDecimalSeparator(GetParam()); }
    void TearDown() override { SetDecimalSeparator('.'); }
    // Writes a number text with the separator of the run.
    QString N(const char* text) const {
        return QString::fromLatin1(text).replace('.', GetParam());
    }
    QChar sep() const { return GetParam(); }
    QChar other() const { return GetParam() == '.' ? QChar(',') : QChar('.'); }
};

} // namespace

TEST(SmallFunctions, FloatEqualTreatsADifferenceOfEpsAsEqual) {
    EXPECT_TRUE(FloatEqual(0.0001f, 0.0f, 0.0001f));
    EXPECT_FALSE(FloatEqual(0.00011f, 0.0f, 0.0001f));
    EXPECT_TRUE(FloatEqual(-5.0f, -5.0f, 0.0f));
}

TEST(SmallFunctions, TextTests) {
    EXPECT_TRUE(TextContains("Ex ia IIC T6", "IIC"));
    EXPECT_FALSE(TextContains("Ex ia IIC T6", "iic"));
    EXPECT_FALSE(TextContains("abc", ""));
    EXPECT_FALSE(TextContains("", "a"));
    EXPECT_EQ(TextBefore("abc", "x"), "");
    EXPECT_EQ(TextBefore("a;b;c", ";"), "a");
    EXPECT_EQ(TextBefore(";b", ";"), "");
    EXPECT_EQ(TextBefore("abc", ""), "");
    EXPECT_EQ(TextBefore(QStringLiteral("ТСП-100 / Pt"), " /"), QStringLiteral("ТСП-100"));
}

TEST_P(WithSeparator, TrimTrailingZeros) {
    for (auto [in, out] : {std::pair{"0.50", "0.5"}, {"1.00", "1"}, {"0.25", "0.25"},
                           {"10.00", "10"}, {"0.00", "0"}, {"", ""}}) {
        QString text = N(in);
        TrimTrailingZeros(text);
        EXPECT_EQ(text, N(out)) << in;
    }
}

TEST_P(WithSeparator, NumericKeyFilter) {
    auto filtered = [](QChar c) {
        FilterNumericKey(c);
        return c;
    };
    const QChar esc(27);
    for (QChar c : {QChar('0'), QChar('9'), QChar('-'), QChar('#'), QChar('('), QChar(8)})
        EXPECT_EQ(filtered(c), c) << int(c.unicode());
    EXPECT_EQ(filtered(sep()), sep());
    EXPECT_EQ(filtered('a'), esc);
    EXPECT_EQ(filtered(QChar(0x0436)), esc);
    EXPECT_EQ(filtered(')'), esc);
    EXPECT_EQ(filtered('.'), sep() == '.' ? QChar('.') : esc);
}

TEST_P(WithSeparator, CheckFloatTextDropsTheLastCharacterOfANonNumber) {
    EXPECT_EQ(CheckFloatText(N("12.5")), N("12.5"));
    EXPECT_EQ(CheckFloatText("-"), "-");
    EXPECT_EQ(CheckFloatText(""), "");
    EXPECT_EQ(CheckFloatText("12#"), "12");
    EXPECT_EQ(CheckFloatText(N("1.5.")), N("1.5"));
    EXPECT_EQ(CheckFloatText(N("1#.5")), N("1#.")); // the last character goes, not the typed one
    EXPECT_EQ(CheckFloatText(QString("1") + other() + "5"), QString("1") + other());
}

INSTANTIATE_TEST_SUITE_P(Separators, WithSeparator, ::testing::Values(QChar('.'), QChar(',')));

class FileSearch : public ::testing::Test {
protected:
    void SetUp() override {
        previous = platform::SetDesktopOpener([this](const QString& p) {
            opened << p;
            return true;
        });
    }
    void TearDown() override { platform::SetDesktopOpener(previous); }
    void Touch(const QString& relative) {
        const QString path = env.Folder() + "/pics/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    testing_support::IsolatedEnvironment env;
    platform::MessageRecorder messages;
    QStringList opened;
    platform::DesktopOpener previous;
};

TEST_F(FileSearch, OpensEveryMatchBelowTheFolderIgnoringLatinCase) {
    Touch("a/TSP-101.JPG");
    Touch("b/c/tsp-101.jpg");
    Touch("b/other.jpg");
    bool found = false;
    OpenFileInSubfolders(env.Folder() + "/pics", "tsp-101.jpg", found);
    EXPECT_TRUE(found);
    EXPECT_EQ(opened.size(), 2);
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(FileSearch, SkipsReadOnlyAndHiddenFolders) {
    Touch("ro/x.jpg");
    Touch(".hidden/x.jpg");
    QFile::setPermissions(env.Folder() + "/pics/ro",
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup);
    bool found = false;
    OpenFileInSubfolders(env.Folder() + "/pics", "x.jpg", found);
    EXPECT_FALSE(found);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(messages.Messages().empty());
    QFile::setPermissions(env.Folder() + "/pics/ro", QFile::ReadOwner | QFile::WriteOwner |
                                                         QFile::ExeOwner);
}

TEST_F(FileSearch, OpensAnyRegularFileAndReportsAFailedOpen) {
    Touch("docs/drawing.pdf");
    Touch("Scheme.DWG");
    Touch("inner/real.pdf");
    ASSERT_TRUE(
        QFile::link(env.Folder() + "/pics/inner/real.pdf", env.Folder() + "/pics/alias.pdf"));
    for (const char* name : {"drawing.pdf", "scheme.dwg", "alias.pdf"}) {
        bool found = false;
        OpenFileInSubfolders(env.Folder() + "/pics", name, found);
        EXPECT_TRUE(found) << name;
    }
    EXPECT_EQ(opened, QStringList({env.Folder() + "/pics/docs/drawing.pdf",
                                   env.Folder() + "/pics/Scheme.DWG",
                                   env.Folder() + "/pics/alias.pdf"}));
    EXPECT_TRUE(messages.Messages().empty());

    // The desktop has no application for it: reported, and not found.
    platform::SetDesktopOpener([](const QString&) { return false; });
    bool found = false;
    OpenFileInSubfolders(env.Folder() + "/pics", "drawing.pdf", found);
    EXPECT_FALSE(found);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, QStringLiteral("Ошибка при открытии файла!"));
}

// Names that lead out of the pictures folder, or to no regular file: nothing is opened and
// nothing is said, so the caller's one message follows. "@" stands for the test's folder.
class FileSearchOutside : public FileSearch, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        FileSearch::SetUp();
        QFile outside(env.Folder() + "/outside.pdf");
        ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
        Touch("sub/in.pdf");
        const QString pics = env.Folder() + "/pics";
        ASSERT_TRUE(QFile::link(env.Folder() + "/outside.pdf", pics + "/sub/link.pdf"));
        ASSERT_TRUE(QFile::link(env.Folder(), pics + "/up"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(pics + "/pipe.pdf").constData(), 0600), 0);
        ASSERT_TRUE(QDir().mkpath(pics + "/folder.pdf"));
    }
};

TEST_P(FileSearchOutside, OpensNothing) {
    const QString name = QString::fromUtf8(GetParam()).replace("@", env.Folder());
    bool found = false;
    OpenFileInSubfolders(env.Folder() + "/pics", name, found);
    EXPECT_FALSE(found);
    EXPECT_TRUE(opened.isEmpty()) << opened.join(", ").toStdString();
    EXPECT_TRUE(messages.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Names, FileSearchOutside,
                         ::testing::Values("../outside.pdf", "@/outside.pdf", "sub/in.pdf",
                                           "link.pdf", "up/outside.pdf", "outside.pdf", "..",
                                           ".", "", "pipe.pdf", "folder.pdf", "missing.pdf"));

TEST(HelpTopics, MissingHelpIsReportedUnderTheHelpCaption) {
    testing_support::IsolatedEnvironment env;
    platform::MessageRecorder messages;
    int topic = HelpTopic::TemperatureSearch;
    ShowHelpTopic(topic);
    QDir().mkpath(env.AppFolder() + "/Help");
    ShowHelpTopic(topic);
    ASSERT_EQ(messages.Messages().size(), 2u);
    EXPECT_EQ(messages.Messages()[0].caption,
              QStringLiteral("Ошибка загрузки справочной системы"));
    EXPECT_EQ(messages.Messages()[0].text, QStringLiteral("Не найдена библиотека Helper.dll!"));
    EXPECT_EQ(messages.Messages()[1].text, QStringLiteral("Не получен адрес функции ShowHelp()!"));
}
