// The flow catalogue's model loads, its buffered lookups and the copy out of the data buffer.
#include "catalogue/FlowBase.h"
#include "platform/core/Exceptions.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

using catalogue::TableRead;
using platform::EDatabaseError;

namespace {

// How a column's value becomes a field, beyond the plain reading of the field's type.
enum class Reading {
    // The field type's own reading: Text, Flag, Integer or Float.
    Plain,
    TextWhole,       // the cell's text as a decimal whole number; anything else is an error
    TextWholeOrZero, // the same, 0 for a cell that does not convert
    RealTruncated,   // a real number truncated toward zero
    WholeReal,       // a whole number kept as a real
};

// Builds an error naming the table and the column, and never returns.
[[noreturn]] void RaiseConversion(const TableRead& read, const char* column, const char* what) {
    catalogue::RaiseTableError(read.Table(), QStringLiteral("column \"%1\" does not hold %2")
                                                 .arg(QLatin1String(column), QLatin1String(what)));
}

// Text and flag fields ignore the Reading and take the cell as it is.
void ReadCell(const TableRead& read, int i, const char*, Reading, QString& field) {
    field = read.Text(i);
}

void ReadCell(const TableRead& read, int i, const char*, Reading, bool& field) {
    field = read.Flag(i);
}

void ReadCell(const TableRead& read, int i, const char* column, Reading how,
              std::int32_t& field) {
    switch (how) {
    case Reading::TextWhole:
    case Reading::TextWholeOrZero: {
        bool ok = false;
        // A null cell gives 0 with ok false. Under TextWhole, "12" gives 12 while "12a", "0x1F" or
        // null raise; under TextWholeOrZero those give 0.
        const int value = read.Value(i).isNull() ? 0 : read.Text(i).toInt(&ok, 10);
        if (!ok && how == Reading::TextWhole)
            RaiseConversion(read, column, "a whole number");
        field = ok ? value : 0;
        return;
    }
    case Reading::RealTruncated: {
        const double value = std::trunc(read.Double(i));
        // The range test comes before the cast, because converting an out-of-range double to int32
        // is undefined; written negated, it also rejects NaN. For example, 16.7 becomes 16 and
        // -2.5 becomes -2.
        if (!(value >= -2147483648.0 && value <= 2147483647.0))
            RaiseConversion(read, column, "a whole number");
        field = static_cast<std::int32_t>(value);
        return;
    }
    default:
        // Reached by Plain and also by WholeReal, which means nothing for an int field.
        field = read.Integer(i);
    }
}

void ReadCell(const TableRead& read, int i, const char*, Reading how, float& field) {
    // WholeReal takes the cell's integer reading and widens it to float; every other Reading uses
    // the plain float reading.
    field = how == Reading::WholeReal ? static_cast<float>(read.Integer(i)) : read.Float(i);
}

// A column's name and the function that writes its cell into the record.
template <class R> struct Column {
    const char* name;
    void (*read)(const TableRead&, int, const char*, R&);
};

// Declared only: used inside decltype to recover the record type from a member pointer, so
// &FlowTechData::Volume yields FlowTechData.
template <class R, class T> R RecordOf(T R::*);

// A column read into the field of the same name.
template <auto Field, Reading How = Reading::Plain>
Column<decltype(RecordOf(Field))> Col(const char* name) {
    using R = decltype(RecordOf(Field));
    // Field and How are template arguments, so the lambda captures nothing and converts to the
    // plain function pointer that Column stores.
    return {name, [](const TableRead& read, int i, const char* column, R& r) {
                ReadCell(read, i, column, How, r.*Field);
            }};
}

// An identifier in brackets: unlike double quotes, SQLite never takes it for a text literal, so
// a column the table lacks is an error and not its own name read as text.
QString Bracketed(const QString& name) {
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// One table: its name, key column and the columns read, in reading order, with the statements
// that read them (the key always bound).
template <class R> struct Table {
    // Builds all three statements once per table. For "FlowModels" keyed on "FlowModel", filtered
    // reads "SELECT [FlowModel], [FlowSeries], ... FROM [FlowModels] WHERE [FlowModel] = ? ORDER
    // BY rowid".
    Table(const char* table, const char* key, std::initializer_list<Column<R>> read)
        : name(QString::fromLatin1(table)), columns(read) {
        QStringList names;
        for (const Column<R>& c : columns)
            names.append(Bracketed(QString::fromLatin1(c.name)));
        const QString select = QStringLiteral("SELECT %1 FROM %2")
                                   .arg(names.join(QStringLiteral(", ")), Bracketed(name));
        // WHERE 0 names every column and the table yet can return no row, so opening it only tests
        // that they exist.
        probe = select + QStringLiteral(" WHERE 0");
        // Rows come in rowid order, so the appended lists follow the table's stored row order.
        filtered = select + QStringLiteral(" WHERE %1 = ? ORDER BY rowid")
                                .arg(Bracketed(QString::fromLatin1(key)));
        // The located statement returns the lowest-rowid row of the name.
        located = filtered + QStringLiteral(" LIMIT 1");
    }

    void Read(const TableRead& read, R& r) const {
        // The SELECT lists the columns in the same order as the vector, so result index i is
        // columns[i].
        for (std::size_t i = 0; i < columns.size(); ++i)
            columns[i].read(read, static_cast<int>(i), columns[i].name, r);
    }

    QString name;
    std::vector<Column<R>> columns;
    QString filtered;
    QString located;
    QString probe; // reads no row
};

// The row of the name, written straight into the caller's record: a failure keeps what was
// read before it.
template <class R>
void LoadLocated(catalogue::Connection& connection, const Table<R>& table, const QString& name,
                 R& data) {
    TableRead read = TableRead::Statement(connection, table.name, table.located, {name});
    // With no row, the caller's record is left untouched.
    if (read.Next())
        table.Read(read, data);
}

template <class R>
void LoadFiltered(catalogue::Connection& connection, const Table<R>& table, const QString& name,
                  std::vector<R>& list) {
    TableRead read = TableRead::Statement(connection, table.name, table.filtered, {name});
    while (read.Next()) {
        R r;
        table.Read(read, r);
        catalogue::SetWorkingFields(r);
        // Each row is appended only after all its cells have converted, so a failing row is never
        // half added.
        list.push_back(std::move(r));
    }
}

// Whether the table opens with every column it is read with: what tells a statement that
// failed while running from one that never opened.
template <class R> bool Opens(catalogue::Connection& connection, const Table<R>& table) {
    try {
        // The statement is only opened, never stepped: an exception here means it cannot open at
        // all.
        TableRead::Statement(connection, table.name, table.probe);
        return true;
    } catch (const EDatabaseError&) {
        return false;
    }
}

// A filtered read that ignores what the database reports once the table is open: the rows read
// so far stay and the load goes on. A table or column that is missing, or a value that does not
// convert, still ends the load.
template <class R>
void LoadFilteredTolerant(catalogue::Connection& connection, const Table<R>& table,
                          const QString& name, std::vector<R>& list) {
    std::optional<TableRead> read;
    try {
        read.emplace(TableRead::Statement(connection, table.name, table.filtered, {name}));
    } catch (const EDatabaseError&) {
        // If the probe opens, the table and columns exist, so the failure counts as a database
        // report and the table gives no rows; if the probe also fails, the original error is
        // rethrown.
        if (!Opens(connection, table))
            throw;
        return;
    }
    for (;;) {
        try {
            // Only a failing step is caught here; a conversion error from table.Read below is
            // outside the try and still ends the load.
            if (!read->Next())
                return;
        } catch (const EDatabaseError&) {
            return;
        }
        R r;
        table.Read(*read, r);
        catalogue::SetWorkingFields(r);
        list.push_back(std::move(r));
    }
}

// Shorthand for the many MeterDN columns read as text whole numbers.
constexpr Reading TW = Reading::TextWhole;

// Tables that meters and transducers share in shape, under their own names and keys.
template <class R> Table<R> DiscreteSettingsTable(const char* table, const char* key) {
    return {table,
            key,
            {Col<&R::NumOfSettings>("NumOfSettings"), Col<&R::NO1>("NO1"), Col<&R::NC1>("NC1"),
             Col<&R::NO2>("NO2"), Col<&R::NC2>("NC2")}};
}

template <class R> Table<R> IndicatorsTable(const char* table, const char* key) {
    return {table,
            key,
            {Col<&R::Indicator>("Indicator"),
             Col<&R::MinAmbientTemperature>("MinAmbientTemperature"),
             Col<&R::MaxAmbientTemperature>("MaxAmbientTemperature")}};
}

template <class R> Table<R> OutputSignalsTable(const char* table, const char* key) {
    return {table, key, {Col<&R::OutputSignal>("OutputSignal")}};
}

template <class R> Table<R> PowerSourcesTable(const char* table, const char* key) {
    return {table, key, {Col<&R::PowerSource>("PowerSource")}};
}

template <class R> Table<R> SignalCablesTable(const char* table, const char* key) {
    return {table, key, {Col<&R::CableLength>("CableLength")}};
}

// One Table per FlowModels table, each keyed on FlowModel; an instance is built once by Meter().
struct MeterTables {
    using T = FlowTechData;
    // The base accuracies are read liquid first, each into its own field.
    Table<T> Models{"FlowModels",
                    "FlowModel",
                    {Col<&T::FlowModel>("FlowModel"),
                     Col<&T::FlowSeries>("FlowSeries"),
                     Col<&T::FlowOCKey>("FlowOCKey"),
                     Col<&T::Producer>("Producer"),
                     Col<&T::Method>("Method"),
                     Col<&T::Volume>("Volume"),
                     Col<&T::Mass>("Mass"),
                     Col<&T::Analog>("Analog"),
                     Col<&T::Discrete>("Discrete"),
                     Col<&T::Local>("Local"),
                     Col<&T::Liquid>("Liquid"),
                     Col<&T::Gas>("Gas"),
                     Col<&T::Vapour>("Vapour"),
                     Col<&T::Ordinary>("Ordinary"),
                     Col<&T::Viscous>("Viscous"),
                     Col<&T::Sticking>("Sticking"),
                     Col<&T::Crystallizable>("Crystallizable"),
                     Col<&T::Abrasive>("Abrasive"),
                     Col<&T::SolidInclusions>("SolidInclusions"),
                     Col<&T::Sanitary>("Sanitary"),
                     Col<&T::MinProcessPressure>("MinProcessPressure"),
                     Col<&T::MaxProcessPressure>("MaxProcessPressure"),
                     Col<&T::IsNomPr>("IsNomPr"),
                     Col<&T::BaseAccuracyLiquid>("BaseAccuracyLiquid"),
                     Col<&T::BaseAccuracyGas>("BaseAccuracyGas"),
                     Col<&T::BaseAccuracyVapour>("BaseAccuracyVapour"),
                     Col<&T::Thread>("Thread"),
                     Col<&T::Flange>("Flange"),
                     Col<&T::Flangeless>("Flangeless"),
                     Col<&T::CutIn>("CutIn"),
                     Col<&T::Overlay>("Overlay"),
                     Col<&T::Welded>("Welded"),
                     Col<&T::SensorOnly>("SensorOnly"),
                     Col<&T::Comment>("Comment"),
                     Col<&T::MinDensity>("MinDensity"),
                     Col<&T::MaxDensity>("MaxDensity"),
                     Col<&T::IsScale>("IsScale")}};

    using Ag = FlowModels_Aggressivities;
    // MeterDN is stored as text here and must convert in full, or the load ends.
    Table<Ag> Aggressivities{"FlowModels__Aggressivities",
                             "FlowModel",
                             {Col<&Ag::MeterDN, TW>("MeterDN"),
                              Col<&Ag::NonAggressive>("NonAggressive"),
                              Col<&Ag::WeakAggressive>("WeakAggressive"),
                              Col<&Ag::Aggressive>("Aggressive")}};
    Table<FlowModels_DiscreteSettings> DiscreteSettings =
        DiscreteSettingsTable<FlowModels_DiscreteSettings>("FlowModels__DiscreteSettings",
                                                           "FlowModel");
    using Dn = FlowModels_DNList;
    Table<Dn> DNList{"FlowModels__DNList",
                     "FlowModel",
                     {Col<&Dn::MeterDN, TW>("MeterDN"), Col<&Dn::MeterInnerDN>("MeterInnerDN")}};
    using Ec = FlowModels_Electroconductivities;
    // The minimum electroconductivity is read as a whole number and kept as a real.
    Table<Ec> Electroconductivities{
        "FlowModels__Electroconductivities",
        "FlowModel",
        {Col<&Ec::MinElectroconductivity, Reading::WholeReal>("MinElectroconductivity")}};
    using Fl = FlowModels_Flanges;
    // PN is truncated toward zero and must fit in 32 bits, or the load ends.
    Table<Fl> Flanges{"FlowModels__Flanges",
                      "FlowModel",
                      {Col<&Fl::MeterDN, TW>("MeterDN"), Col<&Fl::SurfaceType>("SurfaceType"),
                       Col<&Fl::SurfaceName>("SurfaceName"),
                       Col<&Fl::PN, Reading::RealTruncated>("PN"), Col<&Fl::DN>("DN"),
                       Col<&Fl::Flangeless>("Flangeless")}};
    using Fr = FlowModels_FlowRanges;
    Table<Fr> FlowRanges{"FlowModels__FlowRanges",
                         "FlowModel",
                         {Col<&Fr::MeterDN, TW>("MeterDN"), Col<&Fr::Medium>("Medium"),
                          Col<&Fr::Units>("Units"), Col<&Fr::MinFlow>("MinFlow"),
                          Col<&Fr::MaxFlow>("MaxFlow"), Col<&Fr::NomFlow>("NomFlow")}};
    using Fs = FlowModels_FlowSpeeds;
    Table<Fs> FlowSpeeds{"FlowModels__FlowSpeeds",
                         "FlowModel",
                         {Col<&Fs::Medium>("Medium"), Col<&Fs::MeterDN, TW>("MeterDN"),
                          Col<&Fs::MinFlowSpeed>("MinFlowSpeed"),
                          Col<&Fs::MaxFlowSpeed>("MaxFlowSpeed")}};
    using Ft = FlowModels_FlowTransducers;
    Table<Ft> FlowTransducers{
        "FlowModels__FlowTransducers", "FlowModel", {Col<&Ft::FlowTransducer>("FlowTransducer")}};
    using Ip = FlowModels_ImplosionProtection;
    Table<Ip> ImplosionProtection{
        "FlowModels__ImplosionProtection",
        "FlowModel",
        {Col<&Ip::ImplosionProtection>("ImplosionProtection"),
         Col<&Ip::OutputSignal>("OutputSignal"), Col<&Ip::BlendCategory>("BlendCategory"),
         Col<&Ip::TemperatureClass>("TemperatureClass"),
         Col<&Ip::MinProcessTemperature>("MinProcessTemperature"),
         Col<&Ip::MaxProcessTemperature>("MaxProcessTemperature"),
         Col<&Ip::MinAmbientTemperature>("MinAmbientTemperature"),
         Col<&Ip::MaxAmbientTemperature>("MaxAmbientTemperature")}};
    Table<FlowModels_Indicators> Indicators =
        IndicatorsTable<FlowModels_Indicators>("FlowModels__Indicators", "FlowModel");
    using Kv = FlowModels_KinematicViscosities;
    // Unlike the TW tables, a MeterDN here that does not convert becomes 0 instead of ending the
    // load.
    Table<Kv> KinematicViscosities{
        "FlowModels__KinematicViscosities",
        "FlowModel",
        {Col<&Kv::MeterDN, Reading::TextWholeOrZero>("MeterDN"),
         Col<&Kv::MaxKinematicViscosity>("MaxKinematicViscosity")}};
    using Km = FlowModels_KMinSpeedCompute;
    // Read through LoadFilteredTolerant in LoadMeterModel, unlike every other table.
    Table<Km> KMinSpeedCompute{"FlowModels__KMinSpeedCompute", "FlowModel", {Col<&Km::K>("K")}};
    Table<FlowModels_OutputSignals> OutputSignals =
        OutputSignalsTable<FlowModels_OutputSignals>("FlowModels__OutputSignals", "FlowModel");
    Table<FlowModels_PowerSources> PowerSources =
        PowerSourcesTable<FlowModels_PowerSources>("FlowModels__PowerSources", "FlowModel");
    using Ta = FlowModels_ProcessTAmbTRelations;
    Table<Ta> ProcessTAmbTRelations{
        "FlowModels__ProcessTAmbTRelations",
        "FlowModel",
        {Col<&Ta::MinProcessT>("MinProcessT"), Col<&Ta::MaxProcessT>("MaxProcessT"),
         Col<&Ta::UpperLineA>("UpperLineA"), Col<&Ta::UpperLineB>("UpperLineB"),
         Col<&Ta::UpperLineC>("UpperLineC"), Col<&Ta::LowerLineA>("LowerLineA"),
         Col<&Ta::LowerLineB>("LowerLineB"), Col<&Ta::LowerLineC>("LowerLineC"),
         Col<&Ta::Indicator>("Indicator")}};
    using Tp = FlowModels_ProcessTPRelations;
    Table<Tp> ProcessTPRelations{"FlowModels__ProcessTPRelations",
                                 "FlowModel",
                                 {Col<&Tp::Tmin>("Tmin"), Col<&Tp::Tmax>("Tmax"),
                                  Col<&Tp::A>("A"), Col<&Tp::B>("B"), Col<&Tp::C>("C")}};
    using Rc = FlowModels_RotametersCapacities;
    Table<Rc> RotametersCapacities{
        "FlowModels__RotametersCapacities",
        "FlowModel",
        {Col<&Rc::MeterDN, TW>("MeterDN"), Col<&Rc::MinLiquidFlow>("MinLiquidFlow"),
         Col<&Rc::MaxLiquidFlow>("MaxLiquidFlow"), Col<&Rc::MinGasFlow>("MinGasFlow"),
         Col<&Rc::MaxGasFlow>("MaxGasFlow"), Col<&Rc::PressureDrop>("PressureDrop"),
         Col<&Rc::ViscosityCeiling>("ViscosityCeiling"), Col<&Rc::FloatDensity>("FloatDensity")}};
    Table<FlowModels_SignalCables> SignalCables =
        SignalCablesTable<FlowModels_SignalCables>("FlowModels__SignalCables", "FlowModel");
    using Th = FlowModels_Threads;
    Table<Th> Threads{"FlowModels__Threads",
                      "FlowModel",
                      {Col<&Th::MeterDN, TW>("MeterDN"), Col<&Th::Thread>("Thread")}};
    using Ty = FlowModels_Types;
    Table<Ty> Types{"FlowModels__Types", "FlowModel", {Col<&Ty::Type>("Type")}};

    using Cv = FlowModels_SrvCalcCavitation;
    Table<Cv> SrvCalcCavitation{"FlowModels__SrvCalcCavitation",
                                "FlowModel",
                                {Col<&Cv::K_dPN>("K_dPN"), Col<&Cv::K_Po>("K_Po")}};
    using Cs = FlowModels_SrvCalcCsPressureLoss;
    // The record type and member say Cs, but the table read is
    // FlowModels__SrvCalcCoriolisPressureLoss.
    Table<Cs> SrvCalcCsPressureLoss{
        "FlowModels__SrvCalcCoriolisPressureLoss",
        "FlowModel",
        {Col<&Cs::MeterDN, TW>("MeterDN"), Col<&Cs::Medium>("Medium"),
         Col<&Cs::Viscosity>("Viscosity"), Col<&Cs::VUnits>("VUnits"),
         Col<&Cs::Exponent>("Exponent"), Col<&Cs::A>("A"), Col<&Cs::B>("B"), Col<&Cs::C>("C"),
         Col<&Cs::D>("D"), Col<&Cs::E>("E")}};
    using Ms = FlowModels_SrvCalcMinSpeed;
    Table<Ms> SrvCalcMinSpeed{"FlowModels__SrvCalcMinSpeed", "FlowModel", {Col<&Ms::B>("B")}};
    using Pl = FlowModels_SrvCalcPressureLoss;
    Table<Pl> SrvCalcPressureLoss{"FlowModels__SrvCalcPressureLoss",
                                  "FlowModel",
                                  {Col<&Pl::MediumType>("MediumType"), Col<&Pl::B>("B")}};
    using Va = FlowModels_SrvCalcVAPressureLoss;
    // MeterDN here takes the plain reading, not TW.
    Table<Va> SrvCalcVAPressureLoss{"FlowModels__SrvCalcVAPressureLoss",
                                    "FlowModel",
                                    {Col<&Va::MeterDN>("MeterDN"), Col<&Va::B>("B")}};
    using Rl = FlowModels_SrvCalcRangeLimits;
    Table<Rl> SrvCalcRangeLimits{
        "FlowModels__SrvCalcRangeLimits",
        "FlowModel",
        {Col<&Rl::FlowBoundary>("FlowBoundary"), Col<&Rl::K>("K"),
         Col<&Rl::DNDependence>("DNDependence"), Col<&Rl::SpeedDependence>("SpeedDependence")}};
    using Sd = FlowModels_SrvCalcSpeedDensity;
    // MeterDN also takes the plain reading here.
    Table<Sd> SrvCalcSpeedDensity{
        "FlowModels__SrvCalcSpeedDensity",
        "FlowModel",
        {Col<&Sd::MeterDN>("MeterDN"), Col<&Sd::Medium>("Medium"),
         Col<&Sd::SpeedBoundary>("SpeedBoundary"), Col<&Sd::K>("K"),
         Col<&Sd::CmpConst>("CmpConst"), Col<&Sd::Choose>("Choose")}};
    using Sv = FlowModels_SrvCalcSpeedViscosity;
    Table<Sv> SrvCalcSpeedViscosity{"FlowModels__SrvCalcSpeedViscosity",
                                    "FlowModel",
                                    {Col<&Sv::MeterDN>("MeterDN"), Col<&Sv::A>("A"),
                                     Col<&Sv::B>("B"), Col<&Sv::C>("C")}};
    using Re = FlowModels_SrvReynolds;
    Table<Re> SrvReynolds{"FlowModels__SrvReynolds",
                          "FlowModel",
                          {Col<&Re::MeterDN>("MeterDN"), Col<&Re::Reynolds>("Reynolds")}};
};

struct TransducerTables {
    using T = FlowTransducerTechData;
    // One Table per FlowTransducers table, each keyed on FlowTransducer; an instance is built once
    // by Transducer().
    Table<T> Transducers{"FlowTransducers",
                         "FlowTransducer",
                         {Col<&T::FlowTransducer>("FlowTransducer"),
                          Col<&T::FlowTransducerSeries>("FlowTransducerSeries"),
                          Col<&T::FlowTransducerOC>("FlowTransducerOC"),
                          Col<&T::Producer>("Producer"), Col<&T::Analog>("Analog"),
                          Col<&T::Discrete>("Discrete"), Col<&T::Volume>("Volume"),
                          Col<&T::Mass>("Mass"), Col<&T::Integral>("Integral"),
                          Col<&T::DistantField>("DistantField"),
                          Col<&T::DistantPanel>("DistantPanel"),
                          Col<&T::BaseAccuracy>("BaseAccuracy")}};
    Table<FlowTransducers_DiscreteSettings> DiscreteSettings =
        DiscreteSettingsTable<FlowTransducers_DiscreteSettings>(
            "FlowTransducers__DiscreteSettings", "FlowTransducer");
    // The ambient limits are read before the process limits, each into its own field.
    using Ip = FlowTransducers_ImplosionProtection;
    // The ambient limits come before the process limits, the reverse of the meter table's column
    // order.
    Table<Ip> ImplosionProtection{
        "FlowTransducers__ImplosionProtection",
        "FlowTransducer",
        {Col<&Ip::ImplosionProtection>("ImplosionProtection"),
         Col<&Ip::OutputSignal>("OutputSignal"), Col<&Ip::BlendCategory>("BlendCategory"),
         Col<&Ip::TemperatureClass>("TemperatureClass"),
         Col<&Ip::MinAmbientTemperature>("MinAmbientTemperature"),
         Col<&Ip::MaxAmbientTemperature>("MaxAmbientTemperature"),
         Col<&Ip::MinProcessTemperature>("MinProcessTemperature"),
         Col<&Ip::MaxProcessTemperature>("MaxProcessTemperature")}};
    Table<FlowTransducers_Indicators> Indicators =
        IndicatorsTable<FlowTransducers_Indicators>("FlowTransducers__Indicators",
                                                    "FlowTransducer");
    Table<FlowTransducers_OutputSignals> OutputSignals =
        OutputSignalsTable<FlowTransducers_OutputSignals>("FlowTransducers__OutputSignals",
                                                          "FlowTransducer");
    Table<FlowTransducers_PowerSources> PowerSources =
        PowerSourcesTable<FlowTransducers_PowerSources>("FlowTransducers__PowerSources",
                                                        "FlowTransducer");
    Table<FlowTransducers_SignalCables> SignalCables =
        SignalCablesTable<FlowTransducers_SignalCables>("FlowTransducers__SignalCables",
                                                        "FlowTransducer");
};

const MeterTables& Meter() {
    // The function-local static is built on first use, and its initialisation is thread-safe under
    // the language rules.
    static const MeterTables tables;
    return tables;
}

const TransducerTables& Transducer() {
    static const TransducerTables tables;
    return tables;
}

} // namespace

bool CFlowBase::LoadMeterModel(QString name, FlowTechData& data, FlowMeterRows& rows) {
    const MeterTables& t = Meter();
    catalogue::Connection& c = Connection;
    // The transaction spans every read of the model and is released on return or on an exception.
    catalogue::ReadTransaction transaction(c);
    // The FlowModels row is read first, because its Discrete, Flange, Flangeless and Thread flags
    // decide which optional tables are read.
    LoadLocated(c, t.Models, name, data);
    // Threads and ImplosionProtection are read out of list order, and three tables only for
    // the connections and signals the model offers: a failure leaves exactly these read.
    LoadFiltered(c, t.Aggressivities, name, rows.Aggressivities);
    // When Discrete is false, rows.DiscreteSettings is left as the caller passed it.
    if (data.Discrete)
        LoadFiltered(c, t.DiscreteSettings, name, rows.DiscreteSettings);
    LoadFiltered(c, t.DNList, name, rows.DNList);
    LoadFiltered(c, t.Electroconductivities, name, rows.Electroconductivities);
    // Flanges are read for either flanged or flangeless models.
    if (data.Flange || data.Flangeless)
        LoadFiltered(c, t.Flanges, name, rows.Flanges);
    LoadFiltered(c, t.FlowRanges, name, rows.FlowRanges);
    LoadFiltered(c, t.FlowSpeeds, name, rows.FlowSpeeds);
    LoadFiltered(c, t.FlowTransducers, name, rows.FlowTransducers);
    LoadFiltered(c, t.Indicators, name, rows.Indicators);
    LoadFiltered(c, t.KinematicViscosities, name, rows.KinematicViscosities);
    LoadFilteredTolerant(c, t.KMinSpeedCompute, name, rows.KMinSpeedCompute);
    if (data.Thread)
        LoadFiltered(c, t.Threads, name, rows.Threads);
    LoadFiltered(c, t.ImplosionProtection, name, rows.ImplosionProtection);
    LoadFiltered(c, t.OutputSignals, name, rows.OutputSignals);
    LoadFiltered(c, t.PowerSources, name, rows.PowerSources);
    LoadFiltered(c, t.ProcessTAmbTRelations, name, rows.ProcessTAmbTRelations);
    LoadFiltered(c, t.ProcessTPRelations, name, rows.ProcessTPRelations);
    LoadFiltered(c, t.RotametersCapacities, name, rows.RotametersCapacities);
    LoadFiltered(c, t.SignalCables, name, rows.SignalCables);
    LoadFiltered(c, t.Types, name, rows.Types);
    LoadFiltered(c, t.SrvCalcCavitation, name, rows.SrvCalcCavitation);
    LoadFiltered(c, t.SrvCalcCsPressureLoss, name, rows.SrvCalcCsPressureLoss);
    LoadFiltered(c, t.SrvCalcMinSpeed, name, rows.SrvCalcMinSpeed);
    LoadFiltered(c, t.SrvCalcPressureLoss, name, rows.SrvCalcPressureLoss);
    LoadFiltered(c, t.SrvCalcVAPressureLoss, name, rows.SrvCalcVAPressureLoss);
    LoadFiltered(c, t.SrvCalcRangeLimits, name, rows.SrvCalcRangeLimits);
    LoadFiltered(c, t.SrvCalcSpeedDensity, name, rows.SrvCalcSpeedDensity);
    LoadFiltered(c, t.SrvCalcSpeedViscosity, name, rows.SrvCalcSpeedViscosity);
    LoadFiltered(c, t.SrvReynolds, name, rows.SrvReynolds);
    // Failures leave only as exceptions, so the result is always true here.
    return true;
}

bool CFlowBase::LoadTransducerModel(QString name, FlowTransducerTechData& data,
                                    FlowTransducerRows& rows) {
    const TransducerTables& t = Transducer();
    catalogue::Connection& c = Connection;
    catalogue::ReadTransaction transaction(c);
    // The transducer row is read first, so its Discrete flag is known before the optional table.
    LoadLocated(c, t.Transducers, name, data);
    if (data.Discrete)
        LoadFiltered(c, t.DiscreteSettings, name, rows.DiscreteSettings);
    LoadFiltered(c, t.ImplosionProtection, name, rows.ImplosionProtection);
    LoadFiltered(c, t.Indicators, name, rows.Indicators);
    LoadFiltered(c, t.OutputSignals, name, rows.OutputSignals);
    LoadFiltered(c, t.PowerSources, name, rows.PowerSources);
    LoadFiltered(c, t.SignalCables, name, rows.SignalCables);
    return true;
}

namespace {

// The object placed first under `name`, or null.
template <class Index> auto FindBuffered(const Index& index, const QString& name) {
    // The map holds the first object placed under each name, as PlaceBufferedMeter's try_emplace
    // keeps it.
    const auto it = index.find(name);
    return it == index.end() ? nullptr : it->second;
}

} // namespace

bool CFlowBase::GetBufferedMeterModel(QString name, FlowTechData& data, FlowMeterRows& rows,
                                      bool) {
    if (const auto* meter = FindBuffered(MetersByName, name)) {
        // The tech data is overwritten, while the child rows are added to what rows already holds.
        data = meter->BufferedTechData();
        catalogue::AppendRows(rows, meter->BufferedRows());
    }
    return true;
}

bool CFlowBase::GetBufferedTransducerModel(QString name, FlowTransducerTechData& data,
                                           FlowTransducerRows& rows, int) {
    if (const auto* transducer = FindBuffered(TransducersByName, name)) {
        data = transducer->BufferedTechData();
        catalogue::AppendRows(rows, transducer->BufferedRows());
    }
    return true;
}

bool CFlowBase::CopyMeterModelFromBuffer(QString name, FlowTechData& data, FlowMeterRows& rows,
                                         const catalogue::FlowDataBuffer& buffer) {
    // A linear scan that takes the first FlowModels record whose name matches exactly.
    const auto model = std::find_if(buffer.FlowModels.begin(), buffer.FlowModels.end(),
                                    [&](const FlowTechData& m) { return m.FlowModel == name; });
    if (model != buffer.FlowModels.end())
        data = *model;
    // Each list of rows is paired with its counterpart in buffer.ModelRows, and only records of
    // the name are copied across.
    catalogue::ForEachListPair(rows, buffer.ModelRows, [&](auto& to, const auto& from) {
        for (const auto& record : from) {
            if (record.FlowModel != name)
                continue;
            auto copy = record;
            // The key is cleared so copies look like the records LoadMeterModel produces, whose
            // key fields stay empty.
            copy.FlowModel.clear();
            catalogue::SetWorkingFields(copy);
            to.push_back(std::move(copy));
        }
    });
    return true;
}

void CFlowBase::PlaceBufferedMeter(std::unique_ptr<catalogue::BufferedFlowMeter> meter) {
    // A null object is still stored and marks the catalogue buffered, but it is not indexed; a
    // later object with a name already indexed is stored but never found.
    if (meter)
        MetersByName.try_emplace(meter->GetModelName(), meter.get());
    BufferedMeters.push_back(std::move(meter));
    Buffered = true;
}

void CFlowBase::PlaceBufferedTransducer(
    std::unique_ptr<catalogue::BufferedFlowTransducer> transducer) {
    // Same rule as for meters: only the first non-null transducer of a name is indexed.
    if (transducer)
        TransducersByName.try_emplace(transducer->GetTransducerName(), transducer.get());
    BufferedTransducers.push_back(std::move(transducer));
    Buffered = true;
}
