/*
 * Helpers shared by the tests: a temporary application and settings folder, a scoped file-size
 * limit, a flat text snapshot of settings, and small SQLite routines that build, alter and
 * deliberately damage database files. IsolatedEnvironment and FileSizeLimit change process-wide
 * state and put it back in their destructors, so they must outlive the code under test.
 * RunUnprivileged forks only when the process runs as root.
 */
#include "support/TestSupport.h"
#include "platform/core/Registry.h"
#include "platform/core/System.h"

#include "composition/TemperatureSettings.h"
#include "shell/Settings.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace testing_support {

IsolatedEnvironment::IsolatedEnvironment() {
    QDir().mkpath(AppFolder());
    QDir().mkpath(StoreFolder());
    platform::Registry::SetStoreFolder(StoreFolder());
    platform::SetApplicationFolder(AppFolder());
}

IsolatedEnvironment::~IsolatedEnvironment() { platform::SetApplicationFolder(QString()); }

FileSizeLimit::FileSizeLimit(long long bytes) {
    // SIGXFSZ is ignored so a write past the limit returns an error instead of ending the process;
    // the old handler is kept for the destructor.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    previousSoft_ = static_cast<long long>(limit.rlim_cur);
    // Only the soft limit changes; setrlimit refuses a value above the hard limit, and that
    // failure throws.
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        throw std::runtime_error("cannot limit the file size");
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(previousSoft_);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousHandler_);
}

// Each entry is name=value. QString values go in as they are and other values through
// QString::number, so a width of 800 gives "width=800". The order is fixed, so two snapshots
// compare entry by entry.
QStringList SettingsSnapshot(const CRSettings& s) {
    QStringList v;
    auto add = [&v](const char* name, const auto& value) {
        QString text;
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, QString>)
            text = value;
        else
            text = QString::number(value);
        v << QString::fromLatin1(name) + QLatin1Char('=') + text;
    };
    add("BasePath", s.GetBasePath());
    add("BaseDir", s.GetBaseDir());
    add("BaseDSN", s.GetBaseDSN());
    add("input", s.GetInputTemplatePath());
    add("spec", s.GetSpecTemplatePath());
    add("PicturesPath", s.GetPicturesPath());
    add("auto", s.GetAutoBuffering());
    // The geometry comes back through out parameters, which the call fills before they are added.
    std::int32_t top, left, height, width;
    s.GetOptionUseGeometry(top, left, height, width);
    add("top", top);
    add("left", left);
    add("height", height);
    add("width", width);
    stTSettings t;
    s.GetTSettings(t);
    add("tsensor_type", t.tsensor_type);
    add("tsensor_output_part", t.tsensor_output_part);
    add("tsensor_form", t.tsensor_form);
    add("tsensor_nsc", t.tsensor_nsc);
    add("tnum_of_wires", t.tnum_of_wires);
    add("tconnection_thread", t.tconnection_thread);
    add("toutput_discrete_signal", t.toutput_discrete_signal);
    add("toutput_analog_signal", t.toutput_analog_signal);
    add("tpower_supply", t.tpower_supply);
    add("tsurface_type", t.tsurface_type);
    add("tdin_form", t.tdin_form);
    add("tgost_form", t.tgost_form);
    add("tconnection_type", t.tconnection_type);
    add("tPN", t.tPN);
    add("tDN", t.tDN);
    add("tcable_length", t.tcable_length);
    add("tmount_length", t.tmount_length);
    add("tcomplete_pr_sleeve", t.tcomplete_pr_sleeve);
    add("tflexible_search", t.tflexible_search);
    add("tcache", t.tcache);
    stPSettings p;
    s.GetPSettings(p);
    add("pconnection", p.pconnection);
    add("pDN", p.pDN);
    add("pPN", p.pPN);
    add("psurfacetype", p.psurfacetype);
    add("pdin_form", p.pdin_form);
    add("pgost_form", p.pgost_form);
    add("pthread", p.pthread);
    add("poutput_analog_signal", p.poutput_analog_signal);
    add("poutput_discrete_signal", p.poutput_discrete_signal);
    add("ppowervoltage", p.ppowervoltage);
    add("pminpowervoltage", p.pminpowervoltage);
    add("ppermcontype", p.ppermcontype);
    add("ppermcapillary_length", p.ppermcapillary_length);
    add("pflexible_search", p.pflexible_search);
    add("pcache", p.pcache);
    stLSettings l;
    s.GetLSettings(l);
    add("lconnection", l.lconnection);
    add("lDN", l.lDN);
    add("lPN", l.lPN);
    add("lsurfacetype", l.lsurfacetype);
    add("ldin_form", l.ldin_form);
    add("lgost_form", l.lgost_form);
    add("lthread", l.lthread);
    add("lx", l.lx);
    add("labsaccuracyd", l.labsaccuracyd);
    add("loutput_analog_signal", l.loutput_analog_signal);
    add("loutput_discrete_signal", l.loutput_discrete_signal);
    add("lpowervoltage", l.lpowervoltage);
    add("lminpowervoltage", l.lminpowervoltage);
    add("lpermcontype", l.lpermcontype);
    add("lflexible_search", l.lflexible_search);
    add("lmount_type", l.lmount_type);
    add("lsensorlengths", l.lsensorlengths);
    add("lsensorlengthu", l.lsensorlengthu);
    add("lsensorlengthg", l.lsensorlengthg);
    add("lsensorlengthc", l.lsensorlengthc);
    add("lsensorlengtht", l.lsensorlengtht);
    add("lcache", l.lcache);
    stFSettings f;
    s.GetFSettings(f);
    add("fmeter_type", f.fmeter_type);
    add("fconnection_thread", f.fconnection_thread);
    add("foutput_discrete_signal", f.foutput_discrete_signal);
    add("foutput_analog_signal", f.foutput_analog_signal);
    add("fpower_supply", f.fpower_supply);
    add("fsurface_type", f.fsurface_type);
    add("fdin_form", f.fdin_form);
    add("fgost_form", f.fgost_form);
    add("fconnection_type", f.fconnection_type);
    add("fPN", f.fPN);
    add("fDN", f.fDN);
    add("fcable_length", f.fcable_length);
    add("fflexible_search", f.fflexible_search);
    add("fcache", f.fcache);
    return v;
}

// All four blocks are read before the change and written back in one call, so any block the change
// leaves alone is stored as it was. SetSearchSettings takes them in the order t, l, p, f.
void ChangeSearchSettings(CRSettings& settings, const std::function<void(SearchBlocks&)>& change) {
    SearchBlocks b;
    settings.GetTSettings(b.t);
    settings.GetPSettings(b.p);
    settings.GetLSettings(b.l);
    settings.GetFSettings(b.f);
    change(b);
    settings.SetSearchSettings(&b.t, &b.l, &b.p, &b.f);
}

void BuildDatabase(const QString& file, const QString& sql) {
    // The old file is deleted first so the SQL builds a fresh database instead of adding to an old
    // one; a missing file is no error here.
    QFile::remove(file);
    ExecuteSql(file, sql);
}

void ExecuteSql(const QString& file, const QString& sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(file).constData(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot open test database");
    char* error = nullptr;
    // sqlite3_exec runs the statements in order and stops at the first failure. The error text is
    // copied before sqlite3_free and the handle is closed before throwing.
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error("fixture SQL failed: " + message);
}

QString ReadTextFile(const QString& path) {
    QFile f(path);
    // A missing or unreadable file gives an empty string, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

void DamageTableMidway(const QString& file, const QString& table) {
    std::vector<sqlite3_int64> leaves;
    sqlite3_int64 pageSize = 0;
    {
        sqlite3* db = nullptr;
        if (sqlite3_open(QFile::encodeName(file).constData(), &db) != SQLITE_OK)
            throw std::runtime_error("cannot open test database");
        sqlite3_stmt* stmt = nullptr;
        // dbstat lists each b-tree page of the table; ordering by path takes the leaves in tree
        // order, so the middle entry lies about half-way through the rows.
        sqlite3_prepare_v2(db,
                           "SELECT pageno, pgsize FROM dbstat WHERE name = ? AND pagetype = 'leaf' "
                           "ORDER BY path",
                           -1, &stmt, nullptr);
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(stmt, 1, name.constData(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            leaves.push_back(sqlite3_column_int64(stmt, 0));
            pageSize = sqlite3_column_int64(stmt, 1);
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    // Three leaves are needed so the middle one has a leaf on each side; with five leaves, index 2
    // is chosen.
    if (leaves.size() < 3)
        throw std::runtime_error("the table is too small to be damaged midway");
    QFile f(file);
    // Pages are numbered from 1, so page n starts at byte (n − 1) × pageSize; page 7 with
    // 4096-byte pages starts at 24576, and all 4096 bytes become zeros.
    if (!f.open(QIODevice::ReadWrite) || !f.seek((leaves[leaves.size() / 2] - 1) * pageSize) ||
        f.write(QByteArray(static_cast<qsizetype>(pageSize), '\0')) != pageSize)
        throw std::runtime_error("cannot damage the test database");
}

bool RunUnprivileged(const std::function<bool()>& check) {
    if (geteuid() != 0)
        return check();
    // As root the check runs in a forked child, which drops the group before the user because
    // after setuid it could no longer change its group.
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        const bool dropped = setgid(65534) == 0 && setuid(65534) == 0;
        // The child exits with 0 only when both drops succeed and the check returns true; _exit
        // skips the atexit handlers and static destructors that belong to the parent.
        _exit(dropped && check() ? 0 : 1);
    }
    int status = 0;
    // A child that ends abnormally, for example through a signal, counts as false.
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The same static object is returned on every call; its block is value-initialised and its
// flexible-search flag is false.
const ITemperatureSettings& FactoryTemperatureSettings() {
    struct Factory final : ITemperatureSettings {
        void GetTSettings(stTSettings& block) const override { block = {}; }
        bool GetTFlexibleSearch() const override { return false; }
    };
    static const Factory factory;
    return factory;
}

} // namespace testing_support
