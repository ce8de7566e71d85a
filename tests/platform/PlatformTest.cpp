/*
 * Tests the platform core. The registry store is checked for value types across instances, error
 * texts, which keys open, failures on read and write, and older INI files. Further tests cover
 * message recording, exception display, code page 1251 order and encoding, help lookup, the
 * locale's decimal separator, office file paths and server availability, and short float text.
 * Tests that replace a global hook or the decimal separator save the previous one and put it back
 * at the end.
 */
#include "platform/core/Exceptions.h"
#include "platform/core/Messages.h"
#include "platform/core/Numbers.h"
#include "platform/core/Registry.h"
#include "platform/core/System.h"
#include "platform/core/Text1251.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>
#include <new>

using namespace platform;

namespace {

// The key that all registry tests write under; the leading backslash is optional, as a later test
// shows.
const QString kKey = QStringLiteral("\\Software\\Dravonel\\TSettings");

// Runs `read` and returns the message of the ERegistryException it throws, or "<no error>" when
// nothing is thrown, so a missing throw shows up as a text mismatch. Other exception types pass
// through.
QString RegistryError(const std::function<void()>& read) {
    try {
        read();
    } catch (const ERegistryException& e) {
        return e.Message();
    }
    return QStringLiteral("<no error>");
}

// gtest builds a new fixture for each test, so every registry test gets its own environment.
class RegistryTest : public ::testing::Test {
protected:
    testing_support::IsolatedEnvironment env;
};

} // namespace

// The writes happen in an inner scope, so the first Registry is destroyed before a second one
// reads. Each value must come back from the store with its type, and a value never written reads
// as an empty string rather than raising.
TEST_F(RegistryTest, ValuesKeepTheirTypeAcrossInstances) {
    {
        Registry reg;
        ASSERT_TRUE(reg.OpenKey(kKey, true));
        // The text holds Cyrillic letters, a comma, a semicolon and quotes, which the store must
        // keep as they are.
        reg.WriteString("text", QStringLiteral("M20x1,5 наружная; \"x\""));
        reg.WriteInteger("number", -7);
        reg.WriteBool("flag", true);
        reg.WriteFloat("real", 40.0);
        reg.Flush();
    }
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, false));
    EXPECT_EQ(reg.ReadString("text"), QStringLiteral("M20x1,5 наружная; \"x\""));
    EXPECT_EQ(reg.ReadInteger("number"), -7);
    EXPECT_TRUE(reg.ReadBool("flag"));
    EXPECT_EQ(reg.ReadFloat("real"), 40.0);
    EXPECT_EQ(reg.ReadString("missing"), QString());
}

// Missing values read as integers or floats are expected to raise "Failed to get data", and stored
// values of another type "Invalid data type". For binary values read as a float, the test expects
// the type error for 4 bytes and the missing-data text for 9.
TEST_F(RegistryTest, MissingAndMistypedValuesRaiseTheRegistryTexts) {
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, true));
    reg.WriteString("text", "a");
    reg.WriteInteger("number", 1);
    reg.WriteBinary("short", QByteArray(4, '\1'));
    reg.WriteBinary("long", QByteArray(9, '\1'));
    EXPECT_EQ(RegistryError([&] { reg.ReadInteger("tDN"); }), "Failed to get data for 'tDN'");
    EXPECT_EQ(RegistryError([&] { reg.ReadFloat("tPN"); }), "Failed to get data for 'tPN'");
    EXPECT_EQ(RegistryError([&] { reg.ReadFloat("number"); }), "Invalid data type for 'number'");
    EXPECT_EQ(RegistryError([&] { reg.ReadBool("text"); }), "Invalid data type for 'text'");
    EXPECT_EQ(RegistryError([&] { reg.ReadString("number"); }), "Invalid data type for 'number'");
    EXPECT_EQ(RegistryError([&] { reg.ReadFloat("short"); }), "Invalid data type for 'short'");
    EXPECT_EQ(RegistryError([&] { reg.ReadFloat("long"); }), "Failed to get data for 'long'");
}

// Only keys under the program's own Software branch open, with or without a leading backslash,
// whether read or write is asked.
TEST_F(RegistryTest, OnlyTheProgramsOwnKeysOpen) {
    Registry reg;
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("\\Control Panel\\International"), false));
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("\\Software\\Other\\Base"), true));
    EXPECT_TRUE(reg.OpenKey(QStringLiteral("Software\\Dravonel\\Base"), true));
}

TEST_F(RegistryTest, StoreThatCannotBeReadOrWrittenRaisesNamingTheFile) {
    // A store folder below a plain file cannot be read, even by root.
    QFile blocker(env.Folder() + "/blocker");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The store folder lies beneath the plain file, so opening the key fails, and the error must
    // start with the read-failure text naming the store file.
    Registry::SetStoreFolder(env.Folder() + "/blocker/config");
    {
        Registry reg;
        const QString error = RegistryError([&] { reg.OpenKey(kKey, true); });
        EXPECT_TRUE(error.startsWith(QStringLiteral("Не удалось прочитать файл настроек \"") +
                                     Registry::StoreFile()))
            << error.toStdString();
    }

    // A write that fails half-way leaves the file as it was; nothing is retried on close.
    Registry::SetStoreFolder(env.StoreFolder());
    {
        Registry reg;
        ASSERT_TRUE(reg.OpenKey(kKey, true));
        reg.WriteInteger("tDN", 50);
        reg.Flush();
    }
    // The bytes of the store holding only tDN are kept, to compare with after the failed write.
    QFile stored(Registry::StoreFile());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray before = stored.readAll();
    stored.close();
    {
        Registry reg;
        ASSERT_TRUE(reg.OpenKey(kKey, true));
        reg.WriteString("long", QString(200, QLatin1Char('x')));
        // The limit allows only 10 bytes more than the current store, and the 200-character value
        // needs more, so the flush fails part-way. The limit is declared after reg, so it is
        // released first; the unchanged file below then also shows that reg's destructor wrote
        // nothing more.
        testing_support::FileSizeLimit limit(before.size() + 10);
        const QString error = RegistryError([&] { reg.Flush(); });
        EXPECT_TRUE(error.startsWith(QStringLiteral("Не удалось записать файл настроек \"") +
                                     Registry::StoreFile()))
            << error.toStdString();
    }
    // Reopening the same QFile after closing it reads from the start again.
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), before);
}

// Files written by the earlier store (QSettings' INI) read as they were written; a line that
// is no value marks the store damaged and the rest still reads.
TEST_F(RegistryTest, ReadsIniFilesAndMarksLinesThatAreNoValue) {
    // The literal is split after \x01 because a hex escape takes every following hex digit:
    // written together, \x017 would be one character.
    const QString text = QStringLiteral("x\\y \"q\" a,b;c\t\x01" "7 наружная ");
    {
        // The scope makes QSettings write the file in its destructor before Registry reads it.
        // Values carry the older store's type prefixes, sz: for strings and dword: for integers.
        QSettings ini(Registry::StoreFile(), QSettings::IniFormat);
        ini.setValue("TSettings/text", QString("sz:" + text));
        ini.setValue("TSettings/number", "dword:-7");
    }
    {
        Registry reg;
        ASSERT_TRUE(reg.OpenKey(kKey, false));
        EXPECT_EQ(reg.ReadString("text"), text);
        EXPECT_EQ(reg.ReadInteger("number"), -7);
        EXPECT_FALSE(reg.StoreDamaged());
        reg.WriteString("again", text);
    }
    {
        QSettings ini(Registry::StoreFile(), QSettings::IniFormat);
        // A value written by Registry reads back through QSettings with the sz: prefix, so the
        // file stays readable as INI.
        EXPECT_EQ(ini.value("TSettings/again").toString(), "sz:" + text);
    }
    QFile file(Registry::StoreFile());
    ASSERT_TRUE(file.open(QIODevice::Append));
    // Appends a comment, a line of invalid UTF-8, a line with no equals sign, a new section with a
    // valid value, and a value with an unclosed quote.
    file.write("# note\n\xff\xfe\nlost\n[Base]\nBasePath=sz:/data\nbad=\"open\n");
    file.close();
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, false));
    // The bad lines set StoreDamaged, yet the earlier value and the Base section after them still
    // read; the value with the unclosed quote does not exist.
    EXPECT_TRUE(reg.StoreDamaged());
    EXPECT_EQ(reg.ReadString("text"), text);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Dravonel\\Base"), false));
    EXPECT_EQ(reg.ReadString("BasePath"), "/data");
    EXPECT_FALSE(reg.ValueExists("bad"));
}

TEST(Messages, RecorderKeepsMessagesAndAnswersFromItsQueue) {
    // The recorder's default answer is No. The test expects the one queued Yes for the first
    // message and the default for the second, with both messages recorded.
    MessageRecorder recorder(MsgResult::No);
    recorder.QueueAnswer(MsgResult::Yes);
    EXPECT_EQ(ShowMessage("c1", "t1", MbYes | MbNo, MsgIcon::Question), MsgResult::Yes);
    EXPECT_EQ(ShowMessage("c2", "t2", MbYes | MbNo), MsgResult::No);
    ASSERT_EQ(recorder.Messages().size(), 2u);
    EXPECT_EQ(recorder.Messages()[0].caption, "c1");
    EXPECT_EQ(recorder.Messages()[0].icon, MsgIcon::Question);
}

TEST(Messages, ExceptionDisplayEndsWithOneFullStopUnderTheTitle) {
    // The test expects one full stop added to text without one and none added to text that ends in
    // one. std::bad_alloc is expected as an out-of-memory text, the caption must be the
    // application title, and the first message must carry the Stop icon.
    MessageRecorder recorder;
    SetApplicationTitle("Dravonel");
    ShowException(Exception("Таблица не найдена"));
    ShowException(Exception("Done."));
    ShowException(std::bad_alloc());
    ASSERT_EQ(recorder.Messages().size(), 3u);
    EXPECT_EQ(recorder.Messages()[0].caption, "Dravonel");
    EXPECT_EQ(recorder.Messages()[0].text, QStringLiteral("Таблица не найдена."));
    EXPECT_EQ(recorder.Messages()[0].icon, MsgIcon::Stop);
    EXPECT_EQ(recorder.Messages()[1].text, "Done.");
    EXPECT_EQ(recorder.Messages()[2].text, QStringLiteral("Недостаточно памяти."));
}

// One comparison case: the two strings and the expected sign of comparing a with b.
struct OrderCase {
    const char16_t* a;
    const char16_t* b;
    int sign;
};

class Cp1251Order : public ::testing::TestWithParam<OrderCase> {};

TEST_P(Cp1251Order, ComparesCodePageBytes) {
    const auto& c = GetParam();
    const int r = CompareCp1251(QString::fromUtf16(c.a), QString::fromUtf16(c.b));
    // Only the sign is compared: (r > 0) - (r < 0) maps -32 to -1, 0 to 0 and 5 to 1.
    EXPECT_EQ((r > 0) - (r < 0), c.sign);
}

// The expected order is that of the code page's byte values, not language collation. Uppercase
// Latin sorts before lowercase, all Latin before Cyrillic, capital before small Cyrillic, and a
// prefix before a longer string.
INSTANTIATE_TEST_SUITE_P(
    Cases, Cp1251Order,
    ::testing::Values(OrderCase{u"Zeta", u"alpha", -1}, OrderCase{u"abc", u"abd", -1},
                      OrderCase{u"ab", u"abc", -1}, OrderCase{u"Яблоко", u"яблоко", -1},
                      // Ё (0xA8) comes before every other capital, ё (0xB8) before А.
                      OrderCase{u"Ёж", u"Аист", -1}, OrderCase{u"ёж", u"Аист", -1},
                      OrderCase{u"ТСП", u"ТСМ", 1}, OrderCase{u"z", u"Б", -1},
                      OrderCase{u"same", u"same", 0}));

TEST(Cp1251, EncodesTheCodePageBytes) {
    EXPECT_EQ(ToCp1251(QStringLiteral("ХА")), QByteArray("\xD5\xC0"));
    // The literal is split before 20, since "\xCC20" would read as one hex escape.
    EXPECT_EQ(ToCp1251(QStringLiteral("М20х")), QByteArray("\xCC" "20" "\xF5"));
    EXPECT_EQ(ToCp1251(QStringLiteral("№Ёё")), QByteArray("\xB9\xA8\xB8"));
}

TEST(Help, LooksOnlyInTheApplicationsOwnFolder) {
    testing_support::IsolatedEnvironment env;
    QString shown;
    // The test's viewer records the page instead of showing it. The expected results are
    // LibraryMissing with no Help folder and EntryMissing for a folder with no pages. A topic with
    // a page is shown by path, and one without falls back to index.html.
    HelpViewer previous = SetHelpViewer([&](const QString& page, int) { shown = page; });
    EXPECT_EQ(ShowHelp(18), HelpResult::LibraryMissing);
    ASSERT_TRUE(QDir().mkpath(env.AppFolder() + "/Help"));
    EXPECT_EQ(ShowHelp(18), HelpResult::EntryMissing);
    // A failing ASSERT_TRUE returns only from the lambda. The file is created by opening it for
    // writing and is closed when f goes out of scope.
    auto touch = [](const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    touch(env.AppFolder() + "/Help/index.html");
    touch(env.AppFolder() + "/Help/topic-18.html");
    EXPECT_EQ(ShowHelp(18), HelpResult::Shown);
    EXPECT_EQ(shown, env.AppFolder() + "/Help/topic-18.html");
    EXPECT_EQ(ShowHelp(99), HelpResult::Shown);
    EXPECT_EQ(shown, env.AppFolder() + "/Help/index.html");
    SetHelpViewer(previous);
}

TEST(Locale, DecimalSeparatorFollowsTheLocale) {
    // The separator comes from the locale passed in: a comma for Russian, a dot for English.
    EXPECT_EQ(LocaleDecimalSeparator(QLocale(QLocale::Russian)), ",");
    EXPECT_EQ(LocaleDecimalSeparator(QLocale(QLocale::English)), ".");
}

TEST(OfficeFiles, OldExtensionsMapToTheLayersFilesAndOthersStay) {
    // Only a final .xls, .doc or .dot extension gains an x, whatever its letter case, and the
    // original case is kept; .xlsx and a.xls.bak stay as they are.
    EXPECT_EQ(platform::OfficeFilePath("T/input.xls"), "T/input.xlsx");
    EXPECT_EQ(platform::OfficeFilePath("T/spec.DOT"), "T/spec.DOTx");
    EXPECT_EQ(platform::OfficeFilePath("a.doc"), "a.docx");
    EXPECT_EQ(platform::OfficeFilePath("a.xlsx"), "a.xlsx");
    EXPECT_EQ(platform::OfficeFilePath("a.xls.bak"), "a.xls.bak");
}

TEST(OfficeFiles, AvailabilityIsPresentUnlessATestSaysOtherwise) {
    // Without a query set, every server is expected available. The replacement query reports only
    // Workbook as absent, and the previous query is restored at the end.
    EXPECT_TRUE(platform::IsServerAvailable(platform::OfficeServer::Document));
    auto previous = platform::SetAvailabilityQuery(
        [](platform::OfficeServer s) { return s != platform::OfficeServer::Workbook; });
    EXPECT_FALSE(platform::IsServerAvailable(platform::OfficeServer::Workbook));
    EXPECT_TRUE(platform::IsServerAvailable(platform::OfficeServer::Database));
    platform::SetAvailabilityQuery(previous);
}

// The shortest text that reads back as the same float, in either separator.
TEST(Numbers, ShortestFloatTextReadsBackAsTheSameValue) {
    // The separator is global state, so it is saved here and restored after the loop.
    const QChar previous = DecimalSeparator();
    struct Case {
        float value;
        char separator;
        const char* text;
    };
    const Case cases[] = {{1.6f, ',', "1,6"},     {1.6f, '.', "1.6"},   {2.5f, ',', "2,5"},
                          {40.f, ',', "40"},      {0.1f, '.', "0.1"},   {1000.f, '.', "1000"},
                          {12345.678f, '.', "12345.678"}, {-0.35f, ',', "-0,35"}, {0.f, '.', "0"}};
    for (const Case& c : cases) {
        SetDecimalSeparator(QLatin1Char(c.separator));
        const QString text = FloatToShortStr(c.value);
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.text;
        // The text must also read back through StrToFloat, narrowed to float, to exactly the same
        // value, so the shortest form loses nothing; the test expects all eight digits for
        // 12345.678f.
        EXPECT_EQ(static_cast<float>(StrToFloat(text)), c.value) << c.text;
    }
    SetDecimalSeparator(previous);
}
