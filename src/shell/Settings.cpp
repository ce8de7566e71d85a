/*
 * Keeps the program's settings in a registry-style store, with one key per section under a common
 * root. Each section is described by a table of Values from SectionValues, which pairs a stored
 * name with a kind, a pointer to the member it fills and a factory default. Reading, resetting and
 * writing all walk these tables, so a new setting needs only a new row. Load reads every section
 * under a store lock, replaces each missing or damaged value with its default, writes that default
 * back and then tells the user once what was reset. Save, WriteDefaults and the setters write
 * members back; flange forms are derived after each quantity section is read.
 */
#include "shell/Settings.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Messages.h"
#include "platform/core/Registry.h"
#include "platform/core/System.h"
#include "shell/ConnectionFiles.h"

#include <QDir>
#include <QStringList>
#include <QVariant>
#include <cmath>

using namespace platform;

// The shared settings object that the rest of the program reads; it is null until something
// assigns it.
CRSettings* RSettings = nullptr;

namespace {
// Each section's key is this root followed by its name from SectionNames, for example the root
// plus "TSettings".
const QString kKeyRoot = QStringLiteral("\\Software\\Dravonel\\");
// The order must match SectionNames in the constructor, because the loops index SectionNames by
// these values and pass them to SectionValues.
enum Section { Base, Templates, Pictures, Cache, TSec, PSec, LSec, FSec, FormFactors };
} // namespace

// Kind tells how member is cast: Text as QString, Integer as std::int32_t, Flag as bool, Real as
// float. Its values 0 to 3 are the case labels of ReadInto, Assign, WriteFrom and WriteValue.
struct CRSettings::Value {
    enum Kind { Text, Integer, Flag, Real };
    const char* name;
    Kind kind;
    void* member;
    QVariant factory; // none: the member itself is what a reset writes (the paths)
};

// The names are listed in the order of the Section enum, so SectionNames[TSec] is "TSettings".
CRSettings::CRSettings()
    : SectionNames{"Base",      "Templates", "Pictures",  "Cache",      "TSettings",
                   "PSettings", "LSettings", "FSettings", "FormFactors"} {}

// Builds a fresh table on each call, and its pointers refer to this object's members. An unknown
// section yields an empty table, so the loops simply skip it.
std::vector<CRSettings::Value> CRSettings::SectionValues(int section) {
    using V = Value;
    // Decodes the UTF-8 literal, so the Cyrillic default texts become proper QStrings inside the
    // QVariant.
    auto s = [](const char* text) { return QVariant(QString::fromUtf8(text)); };
    switch (section) {
    // The path rows have no factory value, so ResetValue takes them from DefaultPath instead.
    case Base:
        return {{"BasePath", V::Text, &BasePath, {}},
                {"BaseDir", V::Text, &BaseDir, {}},
                {"BaseDSN", V::Text, &BaseDSN, {}}};
    case Templates:
        return {{"input", V::Text, &InputTemplatePath, {}},
                {"spec", V::Text, &SpecTemplatePath, {}}};
    case Pictures: return {{"PicturesPath", V::Text, &PicturesPath, {}}};
    case Cache: return {{"auto", V::Flag, &AutoBuffering, true}};
    // Real defaults such as 40.0 are held as double in the QVariant; Assign narrows them to float.
    case TSec: {
        stTSettings& t = TSettings;
        return {{"tsensor_type", V::Text, &t.tsensor_type, s("интегральный")},
                {"tsensor_output_part", V::Text, &t.tsensor_output_part, s("с клеммной головкой")},
                {"tsensor_form", V::Text, &t.tsensor_form, s("прямая")},
                {"tsensor_nsc", V::Text, &t.tsensor_nsc, s("ХА")},
                {"tnum_of_wires", V::Text, &t.tnum_of_wires, s("четырехпроводная")},
                {"tconnection_thread", V::Text, &t.tconnection_thread, s("M20x1,5 наружная")},
                {"toutput_discrete_signal", V::Text, &t.toutput_discrete_signal,
                 s("Релейный индуктивный")},
                {"toutput_analog_signal", V::Text, &t.toutput_analog_signal, s("естественный")},
                {"tpower_supply", V::Text, &t.tpower_supply, s("без доп. ИП")},
                {"tconnection_type", V::Text, &t.tconnection_type, s("резьбовое")},
                {"tPN", V::Real, &t.tPN, 40.0},
                {"tDN", V::Integer, &t.tDN, 50},
                {"tcable_length", V::Integer, &t.tcable_length, 1000},
                {"tmount_length", V::Integer, &t.tmount_length, 100},
                {"tcomplete_pr_sleeve", V::Flag, &t.tcomplete_pr_sleeve, false},
                {"tflexible_search", V::Flag, &t.tflexible_search, true},
                {"tcache", V::Flag, &t.tcache, true},
                {"tsurface_type", V::Text, &t.tsurface_type, s("соединительный выступ")}};
    }
    case PSec: {
        stPSettings& p = PSettings;
        return {{"pconnection", V::Text, &p.pconnection, s("фланцевое")},
                {"pDN", V::Integer, &p.pDN, 50},
                {"pPN", V::Real, &p.pPN, 40.0},
                {"pthread", V::Text, &p.pthread, s("М20х1,5")},
                {"poutput_analog_signal", V::Text, &p.poutput_analog_signal, s("4-20 мА")},
                {"poutput_discrete_signal", V::Text, &p.poutput_discrete_signal, s("Релейный СК")},
                {"ppowervoltage", V::Text, &p.ppowervoltage, s("=24 В")},
                {"pminpowervoltage", V::Real, &p.pminpowervoltage, 12.0},
                {"ppermcontype", V::Text, &p.ppermcontype, s("фланцевое")},
                {"ppermcapillary_length", V::Real, &p.ppermcapillary_length, 1.0},
                {"pflexible_search", V::Flag, &p.pflexible_search, true},
                {"pcache", V::Flag, &p.pcache, true},
                {"psurfacetype", V::Text, &p.psurfacetype, s("соединительный выступ")}};
    }
    case LSec: {
        stLSettings& l = LSettings;
        return {{"lconnection", V::Text, &l.lconnection, s("фланцевое")},
                {"lDN", V::Integer, &l.lDN, 50},
                {"lPN", V::Real, &l.lPN, 40.0},
                {"lthread", V::Text, &l.lthread, s("G 1")},
                {"lx", V::Real, &l.lx, 1.0},
                {"labsaccuracyd", V::Integer, &l.labsaccuracyd, 25},
                {"loutput_analog_signal", V::Text, &l.loutput_analog_signal, s("4-20 мА")},
                {"loutput_discrete_signal", V::Text, &l.loutput_discrete_signal, s("Релейный СК")},
                {"lpowervoltage", V::Text, &l.lpowervoltage, s("~220В")},
                {"lminpowervoltage", V::Real, &l.lminpowervoltage, 24.0},
                {"lpermcontype", V::Text, &l.lpermcontype, s("фланцевое")},
                {"lflexible_search", V::Flag, &l.lflexible_search, true},
                {"lmount_type", V::Text, &l.lmount_type, s("боковой")},
                {"lsensorlengths", V::Integer, &l.lsensorlengths, 100},
                {"lsensorlengthu", V::Integer, &l.lsensorlengthu, 100},
                {"lsensorlengthg", V::Integer, &l.lsensorlengthg, 100},
                {"lsensorlengthc", V::Integer, &l.lsensorlengthc, 100},
                {"lsensorlengtht", V::Integer, &l.lsensorlengtht, 25},
                {"lsurfacetype", V::Text, &l.lsurfacetype, s("соединительный выступ")},
                {"lcache", V::Flag, &l.lcache, true}};
    }
    case FSec: {
        stFSettings& f = FSettings;
        return {{"fmeter_type", V::Text, &f.fmeter_type, s("интегрированный")},
                {"fconnection_thread", V::Text, &f.fconnection_thread, s("М 25х1,5 наружная")},
                {"foutput_discrete_signal", V::Text, &f.foutput_discrete_signal, s("Релейный СК")},
                {"foutput_analog_signal", V::Text, &f.foutput_analog_signal, s("4-20 мА")},
                {"fpower_supply", V::Text, &f.fpower_supply, s("без доп. ИП")},
                {"fsurface_type", V::Text, &f.fsurface_type, s("соединительный выступ")},
                {"fconnection_type", V::Text, &f.fconnection_type, s("фланцевое")},
                {"fPN", V::Real, &f.fPN, 40.0},
                {"fDN", V::Integer, &f.fDN, 50},
                {"fcable_length", V::Integer, &f.fcable_length, 2000},
                {"fflexible_search", V::Flag, &f.fflexible_search, true},
                {"fcache", V::Flag, &f.fcache, true}};
    }
    // Four integers handed out and taken back whole by GetOptionUseGeometry and
    // SetOptionUseGeometry; each defaults to 300.
    case FormFactors:
        return {{"option_use_top", V::Integer, &option_use_top, 300},
                {"option_use_left", V::Integer, &option_use_left, 300},
                {"option_use_height", V::Integer, &option_use_height, 300},
                {"option_use_width", V::Integer, &option_use_width, 300}};
    }
    return {};
}

namespace {

// Raises the one exception type that ReadSections catches to reset a value; ReadSections also
// calls it on a first run to force every value down the reset path.
[[noreturn]] void Damaged(const QString& name) {
    throw ERegistryException(QStringLiteral("Failed to get data for '%1'").arg(name));
}

// A value that is missing, of another type or no finite number raises.
void ReadInto(const Registry& reg, const QString& name, int kind, void* member) {
    switch (kind) {
    case 0:
        if (!reg.ValueExists(name))
            Damaged(name);
        *static_cast<QString*>(member) = reg.ReadString(name);
        break;
    case 1: *static_cast<std::int32_t*>(member) = reg.ReadInteger(name); break;
    case 2: *static_cast<bool*>(member) = reg.ReadBool(name); break;
    case 3: {
        const float value = static_cast<float>(reg.ReadFloat(name));
        if (!std::isfinite(value))
            Damaged(name);
        *static_cast<float*>(member) = value;
        break;
    }
    }
}

// Writes a factory default into the member, converting the QVariant to the member's type.
void Assign(int kind, void* member, const QVariant& v) {
    switch (kind) {
    case 0: *static_cast<QString*>(member) = v.toString(); break;
    case 1: *static_cast<std::int32_t*>(member) = v.toInt(); break;
    case 2: *static_cast<bool*>(member) = v.toBool(); break;
    case 3: *static_cast<float*>(member) = static_cast<float>(v.toDouble()); break;
    }
}

// Stores the member's current value, so whatever the member holds in memory is what ends up on
// disk.
void WriteFrom(Registry& reg, const QString& name, int kind, const void* member) {
    switch (kind) {
    case 0: reg.WriteString(name, *static_cast<const QString*>(member)); break;
    case 1: reg.WriteInteger(name, *static_cast<const std::int32_t*>(member)); break;
    case 2: reg.WriteBool(name, *static_cast<const bool*>(member)); break;
    case 3: reg.WriteFloat(name, *static_cast<const float*>(member)); break;
    }
}

// Stores a given value without touching any member. WriteSections uses it for defaults, so the
// settings in memory keep the user's values.
void WriteValue(Registry& reg, const QString& name, int kind, const QVariant& v) {
    switch (kind) {
    case 0: reg.WriteString(name, v.toString()); break;
    case 1: reg.WriteInteger(name, v.toInt()); break;
    case 2: reg.WriteBool(name, v.toBool()); break;
    case 3: reg.WriteFloat(name, v.toDouble()); break;
    }
}

} // namespace

// A row without a factory value is taken to be a QString path member; all such rows, the Base,
// Templates and Pictures ones, are Text.
void CRSettings::ResetValue(const Value& v) {
    if (v.factory.isValid())
        Assign(v.kind, v.member, v.factory);
    else
        *static_cast<QString*>(v.member) = DefaultPath(v.member);
}

// The braces end the lock before any message box is shown, so another instance is not held up
// while the dialog waits for the user.
void CRSettings::Load() {
    bool firstRun = false;
    bool damaged = false;
    QStringList reset;
    {
        // Another instance must not read while this one decides on and writes a first run.
        StoreLock lock;
        Registry reg;
        reg.OpenKey(kKeyRoot + SectionNames[Base], true);
        // Only a store without any value is a first run: every value takes its default, quietly.
        firstRun = reg.StoreEmpty();
        // Together with firstRun, this flag chooses which message the user sees below.
        damaged = reg.StoreDamaged();
        ReadSections(reg, firstRun, reset);
        // Raises, naming the file and the reason, when the store cannot be written.
        reg.Flush();
    }
    // A damaged and empty store gives two lines: the file was rewritten, and all settings are
    // defaults. An undamaged first run leaves reset empty and shows nothing. Otherwise only the
    // reset names are listed, for example "tPN, tDN".
    QStringList lines;
    if (damaged)
        lines << QStringLiteral("Файл настроек \"%1\" был повреждён и записан заново.")
                     .arg(QDir::toNativeSeparators(Registry::StoreFile()));
    if (damaged && firstRun)
        lines << QStringLiteral("Все настройки заменены значениями по умолчанию.");
    else if (!reset.isEmpty())
        lines << QStringLiteral("Значения настроек отсутствовали или были повреждены и "
                                "заменены значениями по умолчанию: %1.")
                     .arg(reset.join(QStringLiteral(", ")));
    if (!lines.isEmpty())
        ShowMessage(QStringLiteral("Dravonel"), lines.join(QLatin1Char('\n')), MbOk,
                    MsgIcon::Warning);
}

void CRSettings::ReadSections(Registry& reg, bool firstRun, QStringList& reset) {
    // A value that is missing, of the wrong type or damaged must not stop the program: it takes
    // its default, which is stored back, and the user is told once which values were reset.
    for (int section = 0; section < int(SectionNames.size()); ++section) {
        // Passing true creates the section key when it is missing, so later writes to it can
        // succeed.
        reg.OpenKey(kKeyRoot + SectionNames[section], true);
        for (const Value& v : SectionValues(section)) {
            const QString name = QString::fromLatin1(v.name);
            try {
                // A first run goes through the same catch path, so every default is written to the
                // store, but no names are collected for the message.
                if (firstRun)
                    Damaged(name);
                ReadInto(reg, name, v.kind, v.member);
            } catch (const ERegistryException&) {
                ResetValue(v);
                WriteFrom(reg, name, v.kind, v.member);
                if (!firstRun)
                    reset << name;
            }
        }
        // An empty database path cannot be used, so all three Base values are rebuilt from the
        // application folder.
        if (section == Base && BasePath.isEmpty())
            ResetDatabasePaths(reg, reset);
        // The DIN and GOST forms are not stored; they are derived here from the surface type and
        // PN that were just read, so this must follow the section's loop.
        switch (section) {
        case TSec: GetFlangeForms(TSettings.tsurface_type, TSettings.tPN, TSettings.tdin_form, TSettings.tgost_form); break;
        case PSec: GetFlangeForms(PSettings.psurfacetype, PSettings.pPN, PSettings.pdin_form, PSettings.pgost_form); break;
        case LSec: GetFlangeForms(LSettings.lsurfacetype, LSettings.lPN, LSettings.ldin_form, LSettings.lgost_form); break;
        case FSec: GetFlangeForms(FSettings.fsurface_type, FSettings.fPN, FSettings.fdin_form, FSettings.fgost_form); break;
        default: break;
        }
    }
}

void CRSettings::ResetDatabasePaths(Registry& reg, QStringList& reset) {
    // An emptied database path brings back the default database paths, which all follow from
    // it; every other value, the other paths included, stays the user's.
    for (const Value& v : SectionValues(Base)) {
        const QString name = QString::fromLatin1(v.name);
        ResetValue(v);
        WriteFrom(reg, name, v.kind, v.member);
        // Avoids listing a name twice when the loop above already reset it.
        if (!reset.contains(name))
            reset << name;
    }
}

void CRSettings::WriteSections(bool defaults) {
    // Every section in one write: a failure leaves the stored file as it was.
    Registry reg;
    for (int section = 0; section < int(SectionNames.size()); ++section) {
        reg.OpenKey(kKeyRoot + SectionNames[section], true);
        for (const Value& v : SectionValues(section)) {
            const QString name = QString::fromLatin1(v.name);
            // With defaults set, the path rows still write their members, because they have no
            // factory value.
            if (defaults && v.factory.isValid())
                WriteValue(reg, name, v.kind, v.factory);
            else
                WriteFrom(reg, name, v.kind, v.member);
        }
    }
    // Only here do the writes reach the file, and a failure raises to the caller.
    reg.Flush();
}

void CRSettings::Save() {
    // Never fall back to factory defaults here: the user's stored settings stay as they were.
    try {
        WriteSections(false);
    } catch (const std::exception& e) {
        ShowMessage(QStringLiteral("Ошибка"),
                    QStringLiteral("Не удалось сохранить настройки: %1\nРанее сохранённые "
                                   "настройки оставлены без изменений.")
                        .arg(ExceptionText(e)),
                    MbOk, MsgIcon::Error);
    }
}

// Writes factory values to the store but leaves the members unchanged. Unlike Save, it lets a
// write failure raise to the caller.
void CRSettings::WriteDefaults() { WriteSections(true); }

// Searches only for '/'. For example "/data/base.mdb" gives "/data", "/base.mdb" gives "/", and a
// path without '/' gives an empty string.
QString CRSettings::FolderOf(const QString& path) {
    const qsizetype at = path.lastIndexOf(QLatin1Char('/'));
    if (at < 0)
        return {};
    // The root keeps its slash, as "C:\" keeps its backslash.
    if (at == 0 || path[at - 1] == QLatin1Char('/'))
        return path.left(at + 1);
    return path.left(at);
}

// Finds the member by its address; any other pointer gets an empty string. Each path is the
// application folder followed by its relative part.
QString CRSettings::DefaultPath(const void* member) const {
    const QString folder = ApplicationFolder();
    const struct {
        const QString* member;
        const char* below;
    } paths[] = {{&BasePath, "/Base/VezaVadareded.mdb"},
                 {&BaseDir, "/Base"},
                 {&BaseDSN, "/Base/VezaVadareded.mdb.dsn"},
                 {&InputTemplatePath, "/Templates/input.xls"},
                 {&SpecTemplatePath, "/Templates/spec.dot"},
                 {&PicturesPath, "/Base/Pictures"}};
    for (const auto& p : paths)
        if (p.member == member)
            return folder + QString::fromLatin1(p.below);
    return {};
}

// Overwrites all six path members with the paths derived from the application folder.
void CRSettings::SetDefaultPaths() {
    for (QString* path : {&BasePath, &BaseDir, &BaseDSN, &InputTemplatePath, &SpecTemplatePath,
                          &PicturesPath})
        *path = DefaultPath(path);
}

// Looks up the surface text in the table. An unknown surface leaves both outputs unchanged.
void CRSettings::GetFlangeForms(const QString& surface, float pn, QString& dinForm,
                                QString& gostForm) {
    struct Row {
        const char* surface;
        const char* din;
        const char* gost;
    };
    static const Row rows[] = {
        {"соединительный выступ", nullptr, "исп.1 ГОСТ 12815-80"},
        {"выступ", "Form V13 DIN 2513", "исп.2 ГОСТ 12815-80"},
        {"впадина", "Form R13 DIN 2513", "исп.3 ГОСТ 12815-80"},
        {"шип", "Form F DIN 2512", "исп.4 ГОСТ 12815-80"},
        {"паз", "Form N DIN 2512", "исп.5 ГОСТ 12815-80"},
        {"под линзовую прокладку", "Form L DIN 2696", "исп.6 ГОСТ 12815-80"},
        {"под овальную прокладку", "Form M DIN 2695", "исп.7 ГОСТ 12815-80"},
    };
    for (const Row& row : rows) {
        if (surface != QString::fromUtf8(row.surface))
            continue;
        // The connecting projection has no DIN form of its own, so PN chooses one. The default PN
        // of 40 gives "Form C DIN 2526", PN 100 gives "Form E", and PN 50 or 500 leaves dinForm
        // unchanged.
        if (row.din) {
            dinForm = QString::fromUtf8(row.din);
        } else if (pn <= 40) {
            dinForm = QStringLiteral("Form C DIN 2526");
        } else if (pn >= 63 && pn <= 400) {
            dinForm = QStringLiteral("Form E DIN 2526");
        }
        gostForm = QString::fromUtf8(row.gost);
        return;
    }
}

// Takes copies of all four search settings, then saves the whole store; each pointer must be
// non-null.
void CRSettings::SetSearchSettings(const stTSettings* t, const stLSettings* l,
                                   const stPSettings* p, const stFSettings* f) {
    TSettings = *t;
    LSettings = *l;
    PSettings = *p;
    FSettings = *f;
    Save();
}

// Derives the other database paths from this one: "C:/db/x.mdb" gives BaseDir "C:/db" and BaseDSN
// "C:/db/x.mdb.dsn". This method does not write the store itself.
void CRSettings::SetBasePath(const QString& path) {
    BasePath = path;
    BaseDir = FolderOf(BasePath);
    BaseDSN = path + QStringLiteral(".dsn");
    WriteDsnFile();
    ApplyCatalogueSettings();
}

void CRSettings::WriteDsnFile() const {
    WriteDsnFileTo(BaseDSN, BaseDir, BasePath, DsnThreadsFromSettings);
}

// Writes only this one value. If the key cannot be opened, the member has already changed but the
// store keeps its old value.
void CRSettings::SetAutoBuffering(bool value) {
    AutoBuffering = value;
    Registry reg;
    if (!reg.OpenKey(kKeyRoot + SectionNames[Cache], true))
        return;
    reg.WriteBool(QStringLiteral("auto"), AutoBuffering);
    reg.Flush();
}

void CRSettings::GetOptionUseGeometry(std::int32_t& top, std::int32_t& left,
                                      std::int32_t& height, std::int32_t& width) const {
    top = option_use_top;
    left = option_use_left;
    height = option_use_height;
    width = option_use_width;
}

// Stores the new geometry by saving every section.
void CRSettings::SetOptionUseGeometry(std::int32_t top, std::int32_t left, std::int32_t height,
                                      std::int32_t width) {
    option_use_top = top;
    option_use_left = left;
    option_use_height = height;
    option_use_width = width;
    Save();
}
