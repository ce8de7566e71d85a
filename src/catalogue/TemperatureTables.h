/*
 * Describes each temperature catalogue table once, as an X-macro field list, and expands that list
 * into a TableOf<R> specialization. Each specialization holds the table name, the key column, the
 * column names and a reader that fills record R field by field. KeyedStatement builds one query
 * per record type from this description, and ReadModel and ReadRows run it through TableRead to
 * fill a model record or append its child rows. The Take* functions then decide, from a model
 * record's flags and text fields, which child lists belong to that model, and hand each list to a
 * caller-supplied callable in a fixed order. Because the SELECT column list and the reader come
 * from the same field list, the n-th column selected is the one the n-th assignment reads whenever
 * InOrder() is passed.
 */
#pragma once

// How each temperature table is read: its name, key column, the columns of its record in reading
// order, and the gates under which a model's child tables are taken. Shared by the model loaders,
// the data buffer and the copies out of it, so that all paths read the same.

#include "catalogue/DataAccess.h"
#include "catalogue/TemperatureRecords.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace catalogue {

// Only declared: each record type gets its specialization from DRAV_TABLE below, so naming TableOf
// with any other type fails to compile.
template <class R> struct TableOf;

// Each reader is named Read plus a kind (Text, Integer, Flag, Float, Whole), so DRAV_READ can pick
// one by pasting the field's kind onto Read.
inline QString ReadText(const TableRead& r, int i) { return r.Text(i); }
inline std::int32_t ReadInteger(const TableRead& r, int i) { return r.Integer(i); }
inline bool ReadFlag(const TableRead& r, int i) { return r.Flag(i); }
inline float ReadFloat(const TableRead& r, int i) { return r.Float(i); }
// A whole number kept in a float field.
inline float ReadWhole(const TableRead& r, int i) { return static_cast<float>(r.Integer(i)); }

// Column positions 0, 1, 2, … for a read whose columns were listed in record order.
inline const int* InOrder() {
    // Built once on first use and kept for the program's life; the identity map lets Read take
    // field n from column n. It only covers positions 0 to 63, so a record read through InOrder
    // may have at most 64 fields. The sensor list, the longest here, has 47.
    static const auto positions = [] {
        std::array<int, 64> p{};
        for (int i = 0; i < 64; ++i)
            p[static_cast<std::size_t>(i)] = i;
        return p;
    }();
    return positions.data();
}

// X-macro callbacks: DRAV_COLUMN turns each field entry into its column name plus a comma, which
// the braced QStringList accepts even after the last entry. DRAV_READ turns each entry into one
// assignment.
#define DRAV_COLUMN(member, column, kind) QStringLiteral(column),
// at[n++] gives the column in the read that holds the record's n-th field and then advances. A
// caller passing a map other than InOrder() must list positions in this field order.
#define DRAV_READ(member, column, kind) r.member = Read##kind(read, at[n++]);
// A model table (the key is one of its named columns) or a child table (the key is the record's
// first field and the table's first column).
#define DRAV_TABLE(R, TABLE, KEY_COLUMN, KEY_MEMBER, MASTER, FIELDS)                               \
    template <> struct TableOf<R> {                                                                \
        static constexpr bool Master = MASTER;                                                     \
        static const QString& Name() {                                                             \
            static const QString name = QStringLiteral(TABLE);                                     \
            return name;                                                                           \
        }                                                                                          \
        static const QString& KeyColumn() {                                                        \
            static const QString key = QStringLiteral(KEY_COLUMN);                                 \
            return key;                                                                            \
        }                                                                                          \
        static QString& Key(R& r) { return r.KEY_MEMBER; }                                         \
        static const QString& Key(const R& r) { return r.KEY_MEMBER; }                             \
        static const QStringList& Columns() {                                                      \
            static const QStringList columns{FIELDS(DRAV_COLUMN)};                                 \
            return columns;                                                                        \
        }                                                                                          \
        static void Read(const TableRead& read, const int* at, R& r) {                             \
            int n = 0;                                                                             \
            FIELDS(DRAV_READ)                                                                      \
        }                                                                                          \
    };

// Sensor model fields in read order. The first field is both the key member and the KeyColumn, so
// ReadModel fills the key from the row. The kind picks the reader: ambient limits are Whole (an
// integer column kept in a float) while SensorPN is read as Float.
#define DRAV_SENSOR_FIELDS(X)                                                                      \
    X(TemperatureSensorModel, "TemperatureSensorModel", Text)                                      \
    X(TemperatureSensorSeries, "TemperatureSensorSeries", Text)                                    \
    X(TemperatureOrderingCodeKey, "TemperatureOrderingCodeKey", Text)                              \
    X(Producer, "Producer", Text)                                                                  \
    X(Method, "Method", Text)                                                                      \
    X(ControlType, "ControlType", Text)                                                            \
    X(Zones, "Zones", Integer)                                                                     \
    X(Sensors, "Sensors", Integer)                                                                 \
    X(Liquid, "Liquid", Flag)                                                                      \
    X(Gas, "Gas", Flag)                                                                            \
    X(Vapour, "Vapour", Flag)                                                                      \
    X(Granulars, "Granulars", Flag)                                                                \
    X(Solids, "Solids", Flag)                                                                      \
    X(NonAggressive, "NonAggressive", Flag)                                                        \
    X(WeakAggressive, "WeakAggressive", Flag)                                                      \
    X(Aggressive, "Aggressive", Flag)                                                              \
    X(BodyType, "BodyType", Text)                                                                  \
    X(OuputPart, "OuputPart", Text)                                                                \
    X(Form, "Form", Text)                                                                          \
    X(NSC, "NSC", Text)                                                                            \
    X(Unprotected, "Unprotected", Flag)                                                            \
    X(PlugInConnection, "PlugInConnection", Flag)                                                  \
    X(FlangeConnection, "FlangeConnection", Flag)                                                  \
    X(ThreadConnection, "ThreadConnection", Flag)                                                  \
    X(ClampingConnection, "ClampingConnection", Flag)                                              \
    X(WeldedConnection, "WeldedConnection", Flag)                                                  \
    X(PanelConnection, "PanelConnection", Flag)                                                    \
    X(NoSignal, "NoSignal", Flag)                                                                  \
    X(NaturalSignal, "NaturalSignal", Flag)                                                        \
    X(_4_20_mA_passive, "4_20_mA_passive", Flag)                                                   \
    X(_4_20_mA_passive_HART, "4_20_mA_passive_HART", Flag)                                         \
    X(RS485, "RS485", Flag)                                                                        \
    X(DryContactRelay, "DryContactRelay", Flag)                                                    \
    X(InductiveRelay, "InductiveRelay", Flag)                                                      \
    X(NoPowerSupply, "NoPowerSupply", Flag)                                                        \
    X(PowerSupply24VDC, "PowerSupply24VDC", Flag)                                                  \
    X(PowerSupply220VAC, "PowerSupply220VAC", Flag)                                                \
    X(ProtectionSleeveIntegration, "ProtectionSleeveIntegration", Flag)                            \
    X(ProtectionSleeveConstruction, "ProtectionSleeveConstruction", Flag)                          \
    X(MinAmbientTemperature, "MinAmbientTemperature", Whole)                                       \
    X(MaxAmbientTemperature, "MaxAmbientTemperature", Whole)                                       \
    X(Indicator, "Indicator", Flag)                                                                \
    X(MinAmbientTemperatureLCD, "MinAmbientTemperatureLCD", Whole)                                 \
    X(MaxAmbientTemperatureLCD, "MaxAmbientTemperatureLCD", Whole)                                 \
    X(SensorPN, "SensorPN", Float)                                                                 \
    X(PureMedium, "PureMedium", Flag)                                                              \
    X(NonPureMedium, "NonPureMedium", Flag)

// Shared by the sensor and transducer discrete-settings tables: a settings count followed by four
// flags.
#define DRAV_DISCRETE_FIELDS(X)                                                                    \
    X(NumOfSettings, "NumOfSettings", Integer)                                                     \
    X(NO1, "NO1", Flag) X(NC1, "NC1", Flag) X(NO2, "NO2", Flag) X(NC2, "NC2", Flag)
// Shared by the sensor and thermowell flange tables; PN and DN are read as Float, the DN20 to DN50
// columns as flags.
#define DRAV_FLANGE_FIELDS(X)                                                                      \
    X(SurfaceType, "SurfaceType", Text)                                                            \
    X(SurfaceName, "SurfaceName", Text)                                                            \
    X(PN, "PN", Float) X(DN, "DN", Float) X(DN20, "DN20", Flag) X(DN25, "DN25", Flag)              \
        X(DN40, "DN40", Flag) X(DN50, "DN50", Flag)
// Two text columns, shared by the sensor and transducer IP tables.
#define DRAV_IP_FIELDS(X)                                                                          \
    X(DustProtection, "DustProtection", Text) X(WaterProtection, "WaterProtection", Text)
#define DRAV_CABLE_FIELDS(X) X(CableLength, "CableLength", Integer)
// Feeds both the sensor mounting-length table and the thermowell length table.
#define DRAV_MOUNT_FIELDS(X) X(MountLength, "MountLength", Integer)
// The three wire flags, spliced into the resistor mount list, the resistor circuit list and the
// transducer list, so all three read them in the same order.
#define DRAV_WIRES(X)                                                                              \
    X(_2_wire_connection, "2_wire_connection", Flag)                                               \
    X(_3_wire_connection, "3_wire_connection", Flag)                                               \
    X(_4_wire_connection, "4_wire_connection", Flag)
#define DRAV_TR_MOUNT_FIELDS(X) X(MountLength, "MountLength", Integer) DRAV_WIRES(X)
#define DRAV_TR_CIRCUIT_FIELDS(X) X(NumOfElements, "NumOfElements", Integer) DRAV_WIRES(X)
// Keyed by TemperatureModel in the table list below. Unlike the transducer range list, this one
// has ToleranceClass and lacks ErrorPr, ErrorC and MinSpan.
#define DRAV_SENSOR_RANGE_FIELDS(X)                                                                \
    X(NSC, "NSC", Text)                                                                            \
    X(ToleranceClass, "ToleranceClass", Text)                                                      \
    X(MinTemperature, "MinTemperature", Integer)                                                   \
    X(MaxTemperature, "MaxTemperature", Integer) X(BaseAccuracy, "BaseAccuracy", Float)
#define DRAV_THREAD_FIELDS(X) X(Thread, "Thread", Text)
// Head shared by the sensor and transducer Ex lists. After it, sensors read the ambient limits as
// Whole and transducers read them as Float.
#define DRAV_EX_HEAD(X)                                                                            \
    X(ProtectionType, "ProtectionType", Text)                                                      \
    X(BlendCategory, "BlendCategory", Text) X(TemperatureClass, "TemperatureClass", Text)
#define DRAV_SENSOR_EX_FIELDS(X)                                                                   \
    DRAV_EX_HEAD(X)                                                                                \
    X(MinAmbientTemperature, "MinAmbientTemperature", Whole)                                       \
    X(MaxAmbientTemperature, "MaxAmbientTemperature", Whole)
// Link rows naming one thermowell model per row; the table is keyed by TemperatureModel.
#define DRAV_SENSOR_WELL_FIELDS(X) X(ThermowellModel, "ThermowellModel", Text)
// Link rows naming one transducer model per row, also keyed by TemperatureModel.
#define DRAV_SENSOR_TRANSDUCER_FIELDS(X) X(TransducerModel, "TransducerModel", Text)

// Thermowell model fields; ThermowellModel is both the first field and the key column, so the
// master read fills its key.
#define DRAV_WELL_FIELDS(X)                                                                        \
    X(ThermowellModel, "ThermowellModel", Text)                                                    \
    X(ThermowellModelOrderingCodeKey, "ThermowellModelOrderingCodeKey", Text)                      \
    X(Producer, "Producer", Text)                                                                  \
    X(NonAggressive, "NonAggressive", Flag)                                                        \
    X(WeakAggressive, "WeakAggressive", Flag)                                                      \
    X(Aggressive, "Aggressive", Flag)                                                              \
    X(FlangeConnection, "FlangeConnection", Flag)                                                  \
    X(ThreadConnection, "ThreadConnection", Flag)                                                  \
    X(WeldedConnection, "WeldedConnection", Flag)                                                  \
    X(ThermowellPN, "ThermowellPN", Float)                                                         \
    X(MinProcessTemperature, "MinProcessTemperature", Integer)                                     \
    X(MaxProcessTemperature, "MaxProcessTemperature", Integer)
#define DRAV_WELL_THREAD_FIELDS(X)                                                                 \
    X(SensorThread, "SensorThread", Text) X(ConnectionThread, "ConnectionThread", Text)

// Transducer model fields. Unlike the sensor list, ambient and LCD limits here are read with the
// Integer reader, and the wire flags sit between the relay flags and the power flags.
#define DRAV_TRANSDUCER_FIELDS(X)                                                                  \
    X(TemperatureTransducerModel, "TemperatureTransducerModel", Text)                              \
    X(TemperatureTransducerSeries, "TemperatureTransducerSeries", Text)                            \
    X(TemperatureTransducerModelOrderingCodeKey, "TemperatureTransducerModelOrderingCodeKey",      \
      Text)                                                                                        \
    X(Producer, "Producer", Text)                                                                  \
    X(Analog, "Analog", Flag)                                                                      \
    X(Discrete, "Discrete", Flag)                                                                  \
    X(IntegralMount, "IntegralMount", Flag)                                                        \
    X(FieldMount, "FieldMount", Flag)                                                              \
    X(PanelMount, "PanelMount", Flag)                                                              \
    X(Unprotected, "Unprotected", Flag)                                                            \
    X(Pt100_385, "Pt100_385", Flag)                                                                \
    X(Pt100_3916, "Pt100_3916", Flag)                                                              \
    X(Pt50_385, "Pt50_385", Flag)                                                                  \
    X(Pt50_3916, "Pt50_3916", Flag)                                                                \
    X(Cu100_428, "Cu100_428", Flag)                                                                \
    X(Cu50_428, "Cu50_428", Flag)                                                                  \
    X(KType, "KType", Flag)                                                                        \
    X(LType, "LType", Flag)                                                                        \
    X(_4_20_mA_passive, "4_20_mA_passive", Flag)                                                   \
    X(_4_20_mA_passive_HART, "4_20_mA_passive_HART", Flag)                                         \
    X(RS485, "RS485", Flag)                                                                        \
    X(DryContactRelay, "DryContactRelay", Flag)                                                    \
    X(InductiveRelay, "InductiveRelay", Flag)                                                      \
    DRAV_WIRES(X)                                                                                  \
    X(NoPowerSupply, "NoPowerSupply", Flag)                                                        \
    X(PowerSupply24VDC, "PowerSupply24VDC", Flag)                                                  \
    X(PowerSupply220VAC, "PowerSupply220VAC", Flag)                                                \
    X(MaxNumOfSensingElements, "MaxNumOfSensingElements", Integer)                                 \
    X(MinAmbientTemperature, "MinAmbientTemperature", Integer)                                     \
    X(MaxAmbientTemperature, "MaxAmbientTemperature", Integer)                                     \
    X(Indicator, "Indicator", Flag)                                                                \
    X(MinAmbientTemperatureLCD, "MinAmbientTemperatureLCD", Integer)                               \
    X(MaxAmbientTemperatureLCD, "MaxAmbientTemperatureLCD", Integer)
#define DRAV_TRANSDUCER_EX_FIELDS(X)                                                               \
    DRAV_EX_HEAD(X)                                                                                \
    X(MinAmbientTemperature, "MinAmbientTemperature", Float)                                       \
    X(MaxAmbientTemperature, "MaxAmbientTemperature", Float)
// Transducer ranges add ErrorPr, ErrorC and MinSpan to the columns the sensor range list shares
// and have no ToleranceClass.
#define DRAV_TRANSDUCER_RANGE_FIELDS(X)                                                            \
    X(NSC, "NSC", Text)                                                                            \
    X(MinTemperature, "MinTemperature", Integer)                                                   \
    X(MaxTemperature, "MaxTemperature", Integer)                                                   \
    X(BaseAccuracy, "BaseAccuracy", Float)                                                         \
    X(ErrorPr, "ErrorPr", Float) X(ErrorC, "ErrorC", Float) X(MinSpan, "MinSpan", Integer)

// One specialization per table. The three model tables pass true for Master and take their key
// from their first field. Every child table passes false, and its key member is not in its field
// list, so reads leave the key empty. Four sensor child tables (ranges, threads, thermowells,
// transducers) are keyed by TemperatureModel rather than TemperatureSensorModel.
DRAV_TABLE(TemperatureSensorTechData, "TemperatureSensors", "TemperatureSensorModel",
           TemperatureSensorModel, true, DRAV_SENSOR_FIELDS)
DRAV_TABLE(TemperatureSensor_DiscreteSettings, "TemperatureSensors__DiscreteSettings",
           "TemperatureSensorModel", TemperatureSensorModel, false, DRAV_DISCRETE_FIELDS)
DRAV_TABLE(TemperatureSensor_Flanges, "TemperatureSensors__Flanges", "TemperatureSensorModel",
           TemperatureSensorModel, false, DRAV_FLANGE_FIELDS)
DRAV_TABLE(TemperatureSensors_IP, "TemperatureSensors__IP", "TemperatureSensorModel",
           TemperatureSensorModel, false, DRAV_IP_FIELDS)
DRAV_TABLE(TemperatureSensors_CableLengths, "TemperatureSensors__CableLengths",
           "TemperatureSensorModel", TemperatureSensorModel, false, DRAV_CABLE_FIELDS)
DRAV_TABLE(TemperatureSensors_MountingLengths, "TemperatureSensors__MountingLengths",
           "TemperatureSensorModel", TemperatureSensorModel, false, DRAV_MOUNT_FIELDS)
DRAV_TABLE(TemperatureSensors_TRMountingLengths,
           "TemperatureSensors__ThermoResistorsMountingLengths", "TemperatureSensorModel",
           TemperatureSensorModel, false, DRAV_TR_MOUNT_FIELDS)
DRAV_TABLE(TemperatureSensors_TRConnectionCircuits,
           "TemperatureSensors__ThermoResistorsConnectionCircuits", "TemperatureSensorModel",
           TemperatureSensorModel, false, DRAV_TR_CIRCUIT_FIELDS)
DRAV_TABLE(TemperatureSensors_TemperatureRanges, "TemperatureSensors__TemperatureRanges",
           "TemperatureModel", TemperatureModel, false, DRAV_SENSOR_RANGE_FIELDS)
DRAV_TABLE(TemperatureSensors_Threads, "TemperatureSensors__Threads", "TemperatureModel",
           TemperatureModel, false, DRAV_THREAD_FIELDS)
DRAV_TABLE(TemperatureSensors_ImplosionProtection, "TemperatureSensors__ImplosionProtection",
           "TemperatureSensorModel", TemperatureSensorModel, false, DRAV_SENSOR_EX_FIELDS)
DRAV_TABLE(TemperatureSensors_Thermowells, "TemperatureSensors__TemperatureThermowells",
           "TemperatureModel", TemperatureModel, false, DRAV_SENSOR_WELL_FIELDS)
DRAV_TABLE(TemperatureSensors_Transducers, "TemperatureSensors__TemperatureTransducers",
           "TemperatureModel", TemperatureModel, false, DRAV_SENSOR_TRANSDUCER_FIELDS)
DRAV_TABLE(TemperatureThermowellTechData, "TemperatureThermowells", "ThermowellModel",
           ThermowellModel, true, DRAV_WELL_FIELDS)
DRAV_TABLE(TemperatureThermowell_Flanges, "TemperatureThermowells__Flanges", "ThermowellModel",
           ThermowellModel, false, DRAV_FLANGE_FIELDS)
DRAV_TABLE(TemperatureThermowell_Threads, "TemperatureThermowells__Threads", "ThermowellModel",
           ThermowellModel, false, DRAV_WELL_THREAD_FIELDS)
DRAV_TABLE(TemperatureThermowell_Lengths, "TemperatureThermowells__Lengths", "ThermowellModel",
           ThermowellModel, false, DRAV_MOUNT_FIELDS)
DRAV_TABLE(TemperatureTransducerTechData, "TemperatureTransducers", "TemperatureTransducerModel",
           TemperatureTransducerModel, true, DRAV_TRANSDUCER_FIELDS)
DRAV_TABLE(TemperatureTransducer_DiscreteSettings, "TemperatureTransducers__DiscreteSettings",
           "TemperatureTransducerModel", TemperatureTransducerModel, false, DRAV_DISCRETE_FIELDS)
DRAV_TABLE(TemperatureTransducer_ImplosionProtection,
           "TemperatureTransducers__ImplosionProtection", "TemperatureTransducerModel",
           TemperatureTransducerModel, false, DRAV_TRANSDUCER_EX_FIELDS)
DRAV_TABLE(TemperatureTransducer_IP, "TemperatureTransducers__IP", "TemperatureTransducerModel",
           TemperatureTransducerModel, false, DRAV_IP_FIELDS)
DRAV_TABLE(TemperatureTransducer_TemperatureRanges, "TemperatureTransducers__TemperatureRanges",
           "TemperatureTransducerModel", TemperatureTransducerModel, false,
           DRAV_TRANSDUCER_RANGE_FIELDS)

// The statement of a model's rows (a child table) or of its record (a model table, first row).
template <class R> const QString& KeyedStatement() {
    // Built once per record type. For TemperatureSensors_Threads it gives SELECT Thread FROM
    // TemperatureSensors__Threads WHERE TemperatureModel = ? ORDER BY rowid, with each name passed
    // through QuoteName. A Master type gets " LIMIT 1" appended, so only its first row comes back.
    static const QString statement = [] {
        QStringList quoted;
        for (const QString& c : TableOf<R>::Columns())
            quoted.append(QuoteName(c));
        // Ordering by rowid makes child lists, and the row a master read picks, come out the same
        // on every read of unchanged data.
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid%4")
            .arg(quoted.join(QStringLiteral(", ")), QuoteName(TableOf<R>::Name()),
                 QuoteName(TableOf<R>::KeyColumn()),
                 TableOf<R>::Master ? QStringLiteral(" LIMIT 1") : QString());
    }();
    return statement;
}

// The model's record; left as it was when the table holds no such model.
template <class R> void ReadModel(Connection& connection, const QString& name, R& record) {
    // The model name binds to the single ? placeholder.
    TableRead read =
        TableRead::Statement(connection, TableOf<R>::Name(), KeyedStatement<R>(), {name});
    if (read.Next()) {
        // Filling a fresh record and moving it in means members the read does not set end up
        // default, rather than carrying over from the old record.
        R fresh;
        TableOf<R>::Read(read, InOrder(), fresh);
        record = std::move(fresh);
    }
}

// Appends the model's rows in table order, their key left empty.
template <class R> void ReadRows(Connection& connection, const QString& name, std::vector<R>& list) {
    TableRead read =
        TableRead::Statement(connection, TableOf<R>::Name(), KeyedStatement<R>(), {name});
    // Rows go after whatever the list already holds; the list is not cleared, so two calls for one
    // model give its rows twice.
    while (read.Next()) {
        R r;
        TableOf<R>::Read(read, InOrder(), r);
        list.push_back(std::move(r));
    }
}

// The child lists of a model that its record lets in, step by step in the loaders' order; `take`
// fills one list. A database load and a copy out of the data buffer take the same rows.
template <class Take>
void TakeSensorRows(const TemperatureSensorTechData& t,
                    std::vector<TemperatureSensor_DiscreteSettings>& discrete,
                    std::vector<TemperatureSensor_Flanges>& flanges,
                    std::vector<TemperatureSensors_IP>& ip,
                    std::vector<TemperatureSensors_CableLengths>& cables,
                    std::vector<TemperatureSensors_MountingLengths>& mounts,
                    std::vector<TemperatureSensors_TRMountingLengths>& trMounts,
                    std::vector<TemperatureSensors_TRConnectionCircuits>& trCircuits,
                    std::vector<TemperatureSensors_TemperatureRanges>& ranges,
                    std::vector<TemperatureSensors_Threads>& threads,
                    std::vector<TemperatureSensors_ImplosionProtection>& ex,
                    std::vector<TemperatureSensors_Thermowells>& wells,
                    std::vector<TemperatureSensors_Transducers>& transducers, Take&& take) {
    // Method is compared exactly and case-sensitively with one literal; both resistor lists hang
    // on this single test. take is called with twelve different vector types, so it must be
    // generic, for example a lambda with an auto parameter.
    const bool resistive = t.Method == QStringLiteral("терморезистивный");
    // Discrete settings are taken only when ControlType equals its literal exactly; any other
    // text, empty included, skips them.
    if (t.ControlType == QStringLiteral("дискретный"))
        take(discrete);
    if (t.FlangeConnection)
        take(flanges);
    // Lists with no gate are passed to take for every model.
    take(ip);
    take(cables);
    take(mounts);
    // Calls follow the loaders' order, not the parameter order: trMounts comes before ranges and
    // trCircuits after it. For example, a model whose Method and ControlType both miss their
    // literals, with FlangeConnection false, ThreadConnection true and
    // ProtectionSleeveConstruction false, gets ip, cables, mounts, ranges, threads, ex and
    // transducers: seven calls.
    if (resistive)
        take(trMounts);
    take(ranges);
    if (resistive)
        take(trCircuits);
    if (t.ThreadConnection)
        take(threads);
    take(ex);
    // Linked thermowells depend on ProtectionSleeveConstruction only; ProtectionSleeveIntegration
    // plays no part here.
    if (t.ProtectionSleeveConstruction)
        take(wells);
    take(transducers);
}

// A well's thread rows are taken whatever ThreadConnection says: flanged and welded wells take the
// sensor by thread through them too.
template <class Take>
void TakeThermowellRows(const TemperatureThermowellTechData& t,
                        std::vector<TemperatureThermowell_Flanges>& flanges,
                        std::vector<TemperatureThermowell_Lengths>& lengths,
                        std::vector<TemperatureThermowell_Threads>& threads, Take&& take) {
    // Only wells with FlangeConnection set take flange rows.
    if (t.FlangeConnection)
        take(flanges);
    // Threads are taken before lengths, the reverse of the parameter order.
    take(threads);
    take(lengths);
}

// Gates one list on the Discrete flag, where sensors test ControlType text; ex, ip and ranges are
// taken for every transducer, in that order.
template <class Take>
void TakeTransducerRows(const TemperatureTransducerTechData& t,
                        std::vector<TemperatureTransducer_DiscreteSettings>& discrete,
                        std::vector<TemperatureTransducer_ImplosionProtection>& ex,
                        std::vector<TemperatureTransducer_IP>& ip,
                        std::vector<TemperatureTransducer_TemperatureRanges>& ranges,
                        Take&& take) {
    if (t.Discrete)
        take(discrete);
    take(ex);
    take(ip);
    take(ranges);
}

} // namespace catalogue
