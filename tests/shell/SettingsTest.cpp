/*
 * Checks the settings store behind CRSettings against an isolated store file. It covers first-run
 * defaults written and read back, values kept across reloads, broken entries reset to their
 * defaults with a single message, a failed save that leaves both file and memory untouched, and
 * two first runs at once. Each fixture case gets its own IsolatedEnvironment and a
 * MessageRecorder, so messages are collected instead of shown. Registry opens sections directly to
 * plant or inspect raw values, and QSettings reads the same file as INI. Parameterised tables
 * cover the folder rule for the catalogue path and the mapping from flange surface and pressure to
 * DIN and GOST form names.
 */
#include "platform/core/Messages.h"
#include "platform/core/Registry.h"
#include "platform/core/Text1251.h"
#include "shell/Settings.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::Registry;
using testing_support::IsolatedEnvironment;

namespace {

// Prefix of every section path; the section name is appended directly, so the prefix must end with
// a backslash.
const QString kRoot = QStringLiteral("\\Software\\Dravonel\\");

// Opens one section of the store, creating it if absent, and returns the same Registry so a read
// or write can be chained; a failed open is recorded as a failure but the Registry is still
// returned.
Registry& Open(Registry& reg, const char* section) {
    EXPECT_TRUE(reg.OpenKey(kRoot + section, true));
    return reg;
}

// Raw bytes of the store file, or an empty array when it cannot be opened, so a missing file and
// an empty one compare alike.
QByteArray StoreBytes() {
    QFile f(Registry::StoreFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// env is declared before messages, so the isolated environment is built first and torn down last.
class SettingsStore : public ::testing::Test {
protected:
    IsolatedEnvironment env;
    platform::MessageRecorder messages;
};

} // namespace

TEST_F(SettingsStore, FirstRunWritesEveryFactoryDefaultAndReadsItBack) {
    CRSettings s;
    // Load on an empty store writes every default, and must do so without any message; a message
    // here would mean a default was treated as broken.
    s.Load();
    EXPECT_TRUE(messages.Messages().empty());
    // Every path default is derived from the application folder of the isolated environment, so
    // each expectation is built from it.
    const QString app = env.AppFolder();
    EXPECT_EQ(s.GetBasePath(), app + "/Base/VezaVadareded.mdb");
    EXPECT_EQ(s.GetBaseDir(), app + "/Base");
    EXPECT_EQ(s.GetBaseDSN(), app + "/Base/VezaVadareded.mdb.dsn");
    EXPECT_EQ(s.GetInputTemplatePath(), app + "/Templates/input.xls");
    EXPECT_EQ(s.GetSpecTemplatePath(), app + "/Templates/spec.dot");
    EXPECT_EQ(s.GetPicturesPath(), app + "/Base/Pictures");
    EXPECT_TRUE(s.GetAutoBuffering());
    EXPECT_TRUE(s.GetTFlexibleSearch());

    stTSettings t;
    s.GetTSettings(t);
    EXPECT_EQ(t.tsensor_type, QStringLiteral("интегральный"));
    EXPECT_EQ(t.tsensor_output_part, QStringLiteral("с клеммной головкой"));
    EXPECT_EQ(t.tnum_of_wires, QStringLiteral("четырехпроводная"));
    // These two fields are compared as bytes in the 1251 encoding rather than as Unicode text.
    EXPECT_EQ(platform::ToCp1251(t.tconnection_thread).left(4), QByteArray("\x4D\x32\x30\x78"));
    EXPECT_EQ(platform::ToCp1251(t.tsensor_nsc), QByteArray("\xD5\xC0"));
    EXPECT_EQ(t.tconnection_type, QStringLiteral("резьбовое"));
    EXPECT_EQ(t.tPN, 40.0f);
    EXPECT_EQ(t.tDN, 50);
    EXPECT_EQ(t.tcable_length, 1000);
    EXPECT_EQ(t.tmount_length, 100);
    EXPECT_FALSE(t.tcomplete_pr_sleeve);
    EXPECT_TRUE(t.tcache);
    EXPECT_EQ(t.tdin_form, "Form C DIN 2526");
    EXPECT_EQ(t.tgost_form, QStringLiteral("исп.1 ГОСТ 12815-80"));

    stPSettings p;
    s.GetPSettings(p);
    EXPECT_EQ(platform::ToCp1251(p.pthread).at(0), '\xCC');
    EXPECT_EQ(platform::ToCp1251(p.pthread).at(3), '\xF5');
    EXPECT_EQ(p.ppowervoltage, QStringLiteral("=24 В"));
    EXPECT_EQ(p.pminpowervoltage, 12.0f);
    EXPECT_EQ(p.ppermcapillary_length, 1.0f);
    EXPECT_EQ(p.pdin_form, "Form C DIN 2526");

    stLSettings l;
    s.GetLSettings(l);
    EXPECT_EQ(l.lthread, "G 1");
    EXPECT_EQ(l.lpowervoltage, QStringLiteral("~220В"));
    EXPECT_EQ(l.lminpowervoltage, 24.0f);
    EXPECT_EQ(l.lx, 1.0f);
    EXPECT_EQ(l.labsaccuracyd, 25);
    EXPECT_EQ(l.lmount_type, QStringLiteral("боковой"));
    // Comparing the five lengths as one array prints all of them when any one differs.
    EXPECT_EQ((std::array{l.lsensorlengths, l.lsensorlengthu, l.lsensorlengthg,
                          l.lsensorlengthc, l.lsensorlengtht}),
              (std::array{100, 100, 100, 100, 25}));
    EXPECT_EQ(l.loutput_discrete_signal, QStringLiteral("Релейный СК"));

    stFSettings f;
    s.GetFSettings(f);
    EXPECT_EQ(f.fmeter_type, QStringLiteral("интегрированный"));
    EXPECT_EQ(f.fconnection_thread, QStringLiteral("М 25х1,5 наружная"));
    EXPECT_EQ(f.fcable_length, 2000);
    EXPECT_EQ(f.fgost_form, QStringLiteral("исп.1 ГОСТ 12815-80"));

    // Geometry comes back through four out-parameters, and each must be 300 on a first run.
    std::int32_t top, left, height, width;
    s.GetOptionUseGeometry(top, left, height, width);
    EXPECT_EQ((std::array{top, left, height, width}), (std::array{300, 300, 300, 300}));

    // Reads the same file as plain INI to check that exactly these nine sections were created and
    // no others.
    QSettings raw(Registry::StoreFile(), QSettings::IniFormat);
    EXPECT_EQ(raw.childGroups(),
              (QStringList{"Base", "Cache", "FSettings", "FormFactors", "LSettings", "PSettings",
                           "Pictures", "TSettings", "Templates"}));
}

TEST_F(SettingsStore, StoredValuesSurviveAReload) {
    {
        // The first instance changes three values through the helper, which saves them; its scope
        // ends before the second instance loads.
        CRSettings s;
        s.Load();
        testing_support::ChangeSearchSettings(s, [](auto& b) {
            b.t.tDN = 80;
            b.t.tsensor_type = QStringLiteral("погружной");
            b.l.lPN = 16;
        });
    }
    {
        // A fresh instance sees only what was stored, so these checks show that the changes
        // reached the file.
        CRSettings s;
        s.Load();
        stTSettings t;
        s.GetTSettings(t);
        EXPECT_EQ(t.tDN, 80);
        EXPECT_EQ(t.tsensor_type, QStringLiteral("погружной"));
        stLSettings l;
        s.GetLSettings(l);
        EXPECT_EQ(l.lPN, 16.0f);
    }
    // Neither the load nor the save may report anything when every stored value is well-formed.
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(SettingsStore, BrokenValuesTakeTheirDefaultsAndAreReportedOnce) {
    {
        CRSettings s;
        s.Load();
        // A non-default value stored correctly; it must survive the repair of the broken ones.
        testing_support::ChangeSearchSettings(s, [](auto& b) { b.t.tcable_length = 2500; });
        Registry reg;
        // Each write below spoils one value in a different way: a missing number, a missing text,
        // a whole number for a real, a number where text belongs, and a number for a path.
        Open(reg, "TSettings").DeleteValue("tDN");
        reg.DeleteValue("tsensor_nsc"); // a missing text is reset like any other value
        reg.WriteInteger("tPN", 16); // a whole number where a real belongs
        reg.WriteInteger("tsensor_form", 3);
        reg.CloseKey();
        // A second section is spoiled, so the single message must gather names from more than one
        // section.
        Open(reg, "Base").WriteInteger("BaseDir", 1);
    }
    CRSettings s;
    s.Load();
    // All five problems are reported together in one message, not one message each.
    ASSERT_EQ(messages.Messages().size(), 1u);
    const QString text = messages.Messages()[0].text;
    for (const char* name : {"tDN", "tPN", "tsensor_form", "tsensor_nsc", "BaseDir"})
        EXPECT_TRUE(text.contains(name)) << name;
    stTSettings t;
    s.GetTSettings(t);
    // Each spoiled value falls back to its factory default, including the folder derived from the
    // application folder.
    EXPECT_EQ(t.tDN, 50);
    EXPECT_EQ(t.tPN, 40.0f);
    EXPECT_EQ(t.tsensor_form, QStringLiteral("прямая"));
    EXPECT_EQ(t.tsensor_nsc, QStringLiteral("ХА"));
    EXPECT_EQ(t.tcable_length, 2500); // read after the broken values: still the user's
    EXPECT_EQ(s.GetBaseDir(), env.AppFolder() + "/Base");

    // The defaults were stored back, so the next start is quiet.
    messages.Clear();
    // Load repaired the stored file as well as memory, so a second instance finds nothing to
    // report.
    CRSettings again;
    again.Load();
    EXPECT_TRUE(messages.Messages().empty());
}

// A save that fails part-way (the file would outgrow the size limit) leaves the stored file
// exactly as it was, and every value reads back as it was stored before.
TEST_F(SettingsStore, FailedSaveLeavesTheStoredFileAndEveryValueAsBefore) {
    CRSettings s;
    s.Load();
    // The file as written by the first run; the failed save must leave exactly these bytes.
    const QByteArray before = StoreBytes();
    ASSERT_FALSE(before.isEmpty());
    // Every value as stored, so the reload at the end can prove that no part of the failed save is
    // read back.
    const QStringList stored = testing_support::SettingsSnapshot(s);

    // An early section changes at its own length, a later one grows past the limit.
    s.SetInputTemplatePath(env.AppFolder() + "/Templates/other.xls");
    {
        // Caps the file at its current size while in scope. The template path keeps its length,
        // since other and input have the same number of letters, but the longer sensor type pushes
        // the new content past the cap, so writing fails after the earlier section has already
        // changed.
        testing_support::FileSizeLimit limit(before.size());
        testing_support::ChangeSearchSettings(s, [](auto& b) {
            b.t.tsensor_type = QStringLiteral("погружной с длинным названием");
        });
    }
    // The failure is reported once, as an error that names the store file.
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].icon, platform::MsgIcon::Error);
    EXPECT_TRUE(messages.Messages()[0].text.contains(Registry::StoreFile()))
        << messages.Messages()[0].text.toStdString();
    // The write is all or nothing: the file still holds the bytes from before the save, including
    // the old template path.
    EXPECT_EQ(StoreBytes(), before);
    // Save itself changed nothing in memory.
    EXPECT_EQ(s.GetInputTemplatePath(), env.AppFolder() + "/Templates/other.xls");
    stTSettings t;
    s.GetTSettings(t);
    EXPECT_EQ(t.tsensor_type, QStringLiteral("погружной с длинным названием"));

    messages.Clear();
    // A reload must give back the snapshot taken before the changes, and quietly.
    CRSettings reloaded;
    reloaded.Load();
    EXPECT_EQ(testing_support::SettingsSnapshot(reloaded), stored);
    EXPECT_TRUE(messages.Messages().empty());
}

// Two instances starting together on a first run: neither sees the other's half-decided store.
TEST_F(SettingsStore, InstancesStartingTogetherBothReadACompleteStore) {
    // The race between two first runs depends on timing, so it is tried ten times, each time on a
    // deleted store.
    for (int round = 0; round < 10; ++round) {
        QFile::remove(Registry::StoreFile());
        std::vector<pid_t> children;
        for (int i = 0; i < 2; ++i) {
            // Each child is a separate process with its own copy of the environment, loading the
            // store as a newly started program would.
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                platform::MessageRecorder recorder;
                CRSettings s;
                s.Load();
                stTSettings t;
                s.GetTSettings(t);
                // A child counts as whole only if it saw no message and read the factory sensor
                // type and base path.
                const bool whole = recorder.Messages().empty() &&
                                   t.tsensor_type == QStringLiteral("интегральный") &&
                                   s.GetBasePath() == env.AppFolder() + "/Base/VezaVadareded.mdb";
                // _exit skips atexit handlers and the framework's teardown in the child; the
                // parent judges the child by its exit status alone.
                _exit(whole ? 0 : 1);
            }
            children.push_back(pid);
        }
        for (pid_t pid : children) {
            int status = 0;
            // Every child is reaped; a non-zero status or an exit by signal fails the round it
            // belongs to.
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
    }
}

TEST_F(SettingsStore, GeometryAndBufferingFlagAreWrittenAsTheyAreSet) {
    CRSettings s;
    s.Load();
    // Geometry is written to the store as it is set, with no Save call.
    s.SetOptionUseGeometry(10, 20, 300, 400);
    {
        Registry reg;
        Open(reg, "FormFactors");
        EXPECT_EQ(reg.ReadInteger("option_use_top"), 10);
        EXPECT_EQ(reg.ReadInteger("option_use_left"), 20);
        EXPECT_EQ(reg.ReadInteger("option_use_height"), 300);
        EXPECT_EQ(reg.ReadInteger("option_use_width"), 400);
    }
    // Changing the base path does not touch the store, while the buffering flag set next does; the
    // reads below check both.
    s.SetBasePath(env.AppFolder() + "/other.mdb"); // memory only until the next save
    s.SetAutoBuffering(false);
    Registry reg;
    EXPECT_FALSE(Open(reg, "Cache").ReadBool("auto"));
    reg.CloseKey();
    EXPECT_EQ(Open(reg, "Base").ReadString("BasePath"),
              env.AppFolder() + "/Base/VezaVadareded.mdb");
}

// Path handed to FolderOf and the folder it must yield.
struct FolderCase {
    const char* path;
    const char* folder;
};
class FolderRule : public ::testing::TestWithParam<FolderCase> {};
TEST_P(FolderRule, DerivesTheDatabaseFolder) {
    EXPECT_EQ(CRSettings::FolderOf(GetParam().path), QString(GetParam().folder));
}
// An ordinary path, a file at the root that yields the root itself, a bare name that yields an
// empty folder, and spaces and percent signs kept as they are.
INSTANTIATE_TEST_SUITE_P(Cases, FolderRule,
                         ::testing::Values(FolderCase{"/data/cat.mdb", "/data"},
                                           FolderCase{"/cat.mdb", "/"},
                                           FolderCase{"cat.mdb", ""},
                                           FolderCase{"/a b/c%d/cat.mdb", "/a b/c%d"}));

// Surface name and pressure fed to GetFlangeForms, with the DIN and GOST texts expected back.
struct FlangeCase {
    const char16_t* surface;
    float pn;
    const char16_t* din;  // "keep" leaves the previous text
    const char16_t* gost; // "keep" as well
};

class FlangeForms : public ::testing::TestWithParam<FlangeCase> {};

TEST_P(FlangeForms, MapSurfaceAndPressure) {
    const auto& c = GetParam();
    // Both outputs start as keep, so a row can show that GetFlangeForms left an output unassigned.
    QString din = "keep", gost = "keep";
    CRSettings::GetFlangeForms(QString::fromUtf16(c.surface), c.pn, din, gost);
    EXPECT_EQ(din, QString::fromUtf16(c.din));
    EXPECT_EQ(gost, QString::fromUtf16(c.gost));
}

// For the first surface in these rows, 1.6 and 40 give Form C, 63 and 400 give Form E, and 50 and
// 401 leave the DIN text alone, while the GOST text is set at every pressure. The other surfaces
// map to one DIN and GOST pair each. Surface names are matched exactly, so a capital letter or a
// trailing space changes neither output.
INSTANTIATE_TEST_SUITE_P(
    Table, FlangeForms,
    ::testing::Values(
        FlangeCase{u"соединительный выступ", 40, u"Form C DIN 2526", u"исп.1 ГОСТ 12815-80"},
        FlangeCase{u"соединительный выступ", 1.6f, u"Form C DIN 2526", u"исп.1 ГОСТ 12815-80"},
        FlangeCase{u"соединительный выступ", 63, u"Form E DIN 2526", u"исп.1 ГОСТ 12815-80"},
        FlangeCase{u"соединительный выступ", 400, u"Form E DIN 2526", u"исп.1 ГОСТ 12815-80"},
        FlangeCase{u"соединительный выступ", 50, u"keep", u"исп.1 ГОСТ 12815-80"},
        FlangeCase{u"соединительный выступ", 401, u"keep", u"исп.1 ГОСТ 12815-80"},
        FlangeCase{u"выступ", 16, u"Form V13 DIN 2513", u"исп.2 ГОСТ 12815-80"},
        FlangeCase{u"впадина", 16, u"Form R13 DIN 2513", u"исп.3 ГОСТ 12815-80"},
        FlangeCase{u"шип", 1000, u"Form F DIN 2512", u"исп.4 ГОСТ 12815-80"},
        FlangeCase{u"паз", 16, u"Form N DIN 2512", u"исп.5 ГОСТ 12815-80"},
        FlangeCase{u"под линзовую прокладку", 16, u"Form L DIN 2696", u"исп.6 ГОСТ 12815-80"},
        FlangeCase{u"под овальную прокладку", 16, u"Form M DIN 2695", u"исп.7 ГОСТ 12815-80"},
        FlangeCase{u"Выступ", 16, u"keep", u"keep"},
        FlangeCase{u"выступ ", 16, u"keep", u"keep"}));

// After a save and a reload, each block's DIN form follows its own pressure: 100 gives Form E for
// temperature, while 16 gives Form C for level.
TEST_F(SettingsStore, EachBlockDerivesItsFormsFromItsOwnPressure) {
    CRSettings s;
    s.Load();
    testing_support::ChangeSearchSettings(s, [](auto& b) {
        b.t.tPN = 100;
        b.l.lPN = 16;
    });
    CRSettings again;
    stTSettings t;
    stLSettings l;
    again.Load();
    again.GetTSettings(t);
    again.GetLSettings(l);
    EXPECT_EQ(t.tdin_form, "Form E DIN 2526");
    EXPECT_EQ(l.ldin_form, "Form C DIN 2526");
}
