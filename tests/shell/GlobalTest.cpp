/*
 * Tests OpenFileInSubfolders, which searches below a folder for a file by name and hands the first
 * match to the desktop opener. It also tests the messages ShowHelpTopic gives when help is
 * unavailable. FileSearch swaps the desktop opener for a recorder in SetUp and restores it in
 * TearDown. Touch creates empty files under the pics folder of an isolated environment. The tests
 * check the found flag, the list of opened paths and the recorded messages.
 */
#include "platform/core/Exceptions.h"
#include "platform/core/Messages.h"
#include "platform/core/System.h"
#include "shell/Global.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <gtest/gtest.h>

class FileSearch : public ::testing::Test {
protected:
    void SetUp() override {
        // The recorder reports success for each path, so no open fails unless a test installs
        // another opener; the returned opener is kept for TearDown.
        previous = platform::SetDesktopOpener([this](const QString& p) {
            opened << p;
            return true;
        });
    }
    void TearDown() override { platform::SetDesktopOpener(previous); }
    void Touch(const QString& relative) {
        // Parent folders are created as needed; the file is left empty.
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

// Two files match when case is ignored; only a/TSP-101.JPG is opened, so the search stops at its
// first match, and that is the a/ file, not the one under b/c/.
TEST_F(FileSearch, OpensTheFirstMatchBelowTheFolderIgnoringLatinCase) {
    Touch("b/c/tsp-101.jpg");
    Touch("a/TSP-101.JPG");
    Touch("b/other.jpg");
    bool found = false;
    OpenFileInSubfolders(env.Folder() + "/pics", "tsp-101.jpg", found);
    EXPECT_TRUE(found);
    EXPECT_EQ(opened, QStringList({env.Folder() + "/pics/a/TSP-101.JPG"}));
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(FileSearch, SkipsReadOnlyAndHiddenFolders) {
    Touch("ro/x.jpg");
    Touch(".hidden/x.jpg");
    // Without owner write the "ro" folder is skipped, as is the dot-named folder; write access is
    // restored at the end so the environment can remove it.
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
    // alias.pdf is a symbolic link to a file inside pics; it is opened under the link's own path,
    // and "scheme.dwg" matches Scheme.DWG.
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

    // The desktop has no application for it: found, and told once with the file and the reason.
    platform::SetDesktopOpener([](const QString&) { return false; });
    Touch("more/drawing.pdf");
    bool found = false;
    // The message names docs/drawing.pdf, the first match, not the newly added more/drawing.pdf.
    OpenFileInSubfolders(env.Folder() + "/pics", "drawing.pdf", found);
    EXPECT_TRUE(found);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text,
              "Ошибка при открытии файла!\n" + env.Folder() +
                  "/pics/docs/drawing.pdf\nНе найдено приложение, которое открывает этот файл.");
    EXPECT_EQ(messages.Messages()[0].caption, QStringLiteral("Предупреждение"));
}

// Names that lead out of the pictures folder, or to no regular file: nothing is opened and
// nothing is said, so the caller's one message follows. "@" stands for the test's folder.
class FileSearchOutside : public FileSearch, public ::testing::WithParamInterface<const char*> {
protected:
    // Builds outside.pdf above pics and a real file sub/in.pdf. It adds links out of pics
    // (sub/link.pdf to outside.pdf, and "up" to the test folder), plus a FIFO and a folder both
    // named like PDF files.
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
    // "@" is replaced with the test folder, turning "@/outside.pdf" into an absolute path.
    const QString name = QString::fromUtf8(GetParam()).replace("@", env.Folder());
    bool found = false;
    OpenFileInSubfolders(env.Folder() + "/pics", name, found);
    EXPECT_FALSE(found);
    EXPECT_TRUE(opened.isEmpty()) << opened.join(", ").toStdString();
    EXPECT_TRUE(messages.Messages().empty());
}

// "sub/in.pdf" names an existing file inside pics yet opens nothing, so a name containing a path
// separator never matches; "outside.pdf" exists only above pics.
INSTANTIATE_TEST_SUITE_P(Names, FileSearchOutside,
                         ::testing::Values("../outside.pdf", "@/outside.pdf", "sub/in.pdf",
                                           "link.pdf", "up/outside.pdf", "outside.pdf", "..",
                                           ".", "", "pipe.pdf", "folder.pdf", "missing.pdf"));

// The first call runs with no Help folder and the second with an empty one; each gives its own
// message, and the caption is checked on the first.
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
