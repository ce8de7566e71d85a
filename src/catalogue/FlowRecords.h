/*
 * Plain record types for the flow catalogue: a technical-data record each for meters and
 * transducers, one row type per child table, and two containers holding one vector per child
 * table. Child tables that meters and transducers share in shape are templates that inherit a key
 * struct, so one definition serves both sides and the key field still comes first. Each
 * container's static Lists returns references to its vectors in a fixed order. ForEachListPair
 * pairs two containers' lists by that position, and AppendRows uses the pairing to concatenate
 * them. SetWorkingFields is an overload set that gives the variable-area capacity row its
 * non-column values and leaves every other record unchanged.
 */
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

// Records of the flow catalogue: the technical data of a flow meter and of a flow transducer,
// and one row record per child table. Fields are named after their columns and keep the order in
// which the flow engine knows them; an empty cell leaves a field empty, 0 or false. Every child
// record begins with the key of its table (the model's or transducer's name), which the database
// loads leave empty and the buffered copies carry over.

namespace catalogue {

// The leading key field of a flow child record.
struct FlowMeterKey {
    // Empty in records loaded from the database, so two loaded rows of different models can still
    // compare equal on every field.
    QString FlowModel;
    // The derived records' defaulted == compares this base subobject first, so each key struct
    // must keep its own == for them to compile.
    bool operator==(const FlowMeterKey&) const = default;
};

// Same role as FlowMeterKey for transducer child rows; using a distinct struct keeps a meter row
// and a transducer row of the same shape separate types that cannot be compared or appended to
// each other.
struct FlowTransducerKey {
    QString FlowTransducer;
    bool operator==(const FlowTransducerKey&) const = default;
};

// Child tables that meters and transducers share in shape, each record after its key.
template <class Key> struct FlowDiscreteSettingsRow : Key {
    std::int32_t NumOfSettings = 0;
    bool NO1 = false;
    bool NC1 = false;
    bool NO2 = false;
    bool NC2 = false;
    bool operator==(const FlowDiscreteSettingsRow&) const = default;
};

template <class Key> struct FlowImplosionProtectionRow : Key {
    QString ImplosionProtection;
    QString OutputSignal;
    QString BlendCategory;
    QString TemperatureClass;
    // Whole numbers, unlike the float limits of FlowTechData; a missing cell reads as 0, which
    // cannot be told apart from a real 0 value.
    std::int32_t MinProcessTemperature = 0;
    std::int32_t MaxProcessTemperature = 0;
    std::int32_t MinAmbientTemperature = 0;
    std::int32_t MaxAmbientTemperature = 0;
    bool operator==(const FlowImplosionProtectionRow&) const = default;
};

template <class Key> struct FlowIndicatorsRow : Key {
    bool Indicator = false;
    std::int32_t MinAmbientTemperature = 0;
    std::int32_t MaxAmbientTemperature = 0;
    bool operator==(const FlowIndicatorsRow&) const = default;
};

// Holds one value per row, so a model or transducer with three output signals has three rows in
// its OutputSignals list.
template <class Key> struct FlowOutputSignalsRow : Key {
    QString OutputSignal;
    bool operator==(const FlowOutputSignalsRow&) const = default;
};

template <class Key> struct FlowPowerSourcesRow : Key {
    QString PowerSource;
    bool operator==(const FlowPowerSourcesRow&) const = default;
};

template <class Key> struct FlowSignalCablesRow : Key {
    std::int32_t CableLength = 0;
    bool operator==(const FlowSignalCablesRow&) const = default;
};

} // namespace catalogue

// One row of "FlowModels".
struct FlowTechData {
    QString FlowModel;
    QString FlowSeries;
    QString FlowOCKey;
    QString Producer;
    QString Method;
    bool Volume = false;
    bool Mass = false;
    bool Analog = false;
    bool Discrete = false;
    bool Local = false;
    bool Liquid = false;
    bool Gas = false;
    bool Vapour = false;
    bool Ordinary = false;
    bool Viscous = false;
    bool Sticking = false;
    bool Crystallizable = false;
    bool Abrasive = false;
    bool SolidInclusions = false;
    bool Sanitary = false;
    // Defaulted == compares floats with ==, so a record holding a NaN here is unequal even to a
    // copy of itself.
    float MinProcessPressure = 0;
    float MaxProcessPressure = 0;
    bool IsNomPr = false;
    float BaseAccuracyGas = 0;
    float BaseAccuracyLiquid = 0;
    float BaseAccuracyVapour = 0;
    bool Thread = false;
    bool Flange = false;
    bool Flangeless = false;
    bool CutIn = false;
    bool Overlay = false;
    bool Welded = false;
    bool SensorOnly = false;
    QString Comment;
    float MinDensity = 0;
    float MaxDensity = 0;
    bool IsScale = false;
    // Compares all fields in declaration order, strings included, so any differing field makes two
    // rows unequal.
    bool operator==(const FlowTechData&) const = default;
};

struct FlowModels_Aggressivities {
    // Unlike the template rows, the key is an ordinary first member here, so aggregate
    // initialisation needs no inner braces, e.g. {"M1", 50, true, false, false}.
    QString FlowModel;
    std::int32_t MeterDN = 0;
    bool NonAggressive = false;
    bool WeakAggressive = false;
    bool Aggressive = false;
    bool operator==(const FlowModels_Aggressivities&) const = default;
};

using FlowModels_DiscreteSettings = catalogue::FlowDiscreteSettingsRow<catalogue::FlowMeterKey>;

struct FlowModels_DNList {
    QString FlowModel;
    std::int32_t MeterDN = 0;
    float MeterInnerDN = 0;
    bool operator==(const FlowModels_DNList&) const = default;
};

struct FlowModels_Electroconductivities {
    QString FlowModel;
    float MinElectroconductivity = 0;
    bool operator==(const FlowModels_Electroconductivities&) const = default;
};

struct FlowModels_Flanges {
    QString FlowModel;
    std::int32_t MeterDN = 0;
    QString SurfaceType;
    QString SurfaceName;
    std::int32_t PN = 0;
    std::int32_t DN = 0;
    bool Flangeless = false;
    bool operator==(const FlowModels_Flanges&) const = default;
};

struct FlowModels_FlowRanges {
    QString FlowModel;
    std::int32_t MeterDN = 0;
    QString Medium;
    QString Units;
    float MinFlow = 0;
    float MaxFlow = 0;
    float NomFlow = 0;
    bool operator==(const FlowModels_FlowRanges&) const = default;
};

struct FlowModels_FlowSpeeds {
    QString FlowModel;
    QString Medium;
    std::int32_t MeterDN = 0;
    float MinFlowSpeed = 0;
    float MaxFlowSpeed = 0;
    bool operator==(const FlowModels_FlowSpeeds&) const = default;
};

// Pairs a model name with a transducer name; a model linked to several transducers needs one row
// per transducer.
struct FlowModels_FlowTransducers {
    QString FlowModel;
    QString FlowTransducer;
    bool operator==(const FlowModels_FlowTransducers&) const = default;
};

using FlowModels_ImplosionProtection =
    catalogue::FlowImplosionProtectionRow<catalogue::FlowMeterKey>;

using FlowModels_Indicators = catalogue::FlowIndicatorsRow<catalogue::FlowMeterKey>;

struct FlowModels_KinematicViscosities {
    QString FlowModel;
    std::int32_t MeterDN = 0;
    float MaxKinematicViscosity = 0;
    bool operator==(const FlowModels_KinematicViscosities&) const = default;
};

struct FlowModels_KMinSpeedCompute {
    QString FlowModel;
    float K = 0;
    bool operator==(const FlowModels_KMinSpeedCompute&) const = default;
};

using FlowModels_OutputSignals = catalogue::FlowOutputSignalsRow<catalogue::FlowMeterKey>;

using FlowModels_PowerSources = catalogue::FlowPowerSourcesRow<catalogue::FlowMeterKey>;

struct FlowModels_ProcessTAmbTRelations {
    QString FlowModel;
    std::int32_t MinProcessT = 0;
    std::int32_t MaxProcessT = 0;
    float UpperLineA = 0;
    float UpperLineB = 0;
    float UpperLineC = 0;
    float LowerLineA = 0;
    float LowerLineB = 0;
    float LowerLineC = 0;
    bool Indicator = false;
    bool operator==(const FlowModels_ProcessTAmbTRelations&) const = default;
};

struct FlowModels_ProcessTPRelations {
    QString FlowModel;
    std::int32_t Tmin = 0;
    std::int32_t Tmax = 0;
    float A = 0;
    float B = 0;
    float C = 0;
    bool operator==(const FlowModels_ProcessTPRelations&) const = default;
};

// The last three fields are the variable-area check's working values, never catalogue values.
struct FlowModels_RotametersCapacities {
    QString FlowModel;
    std::int32_t MeterDN = 0;
    float MinLiquidFlow = 0;
    float MaxLiquidFlow = 0;
    float MinGasFlow = 0;
    float MaxGasFlow = 0;
    float PressureDrop = 0;
    float ViscosityCeiling = 0;
    std::int32_t FloatDensity = 0;
    // Defaults to 0 here but SetWorkingFields sets it to 1, so a default-constructed row and one
    // passed through SetWorkingFields compare unequal.
    float CorrectionFactor = 0;
    float CorrectedFlow = 0;
    float CorrectedScale = 0;
    bool operator==(const FlowModels_RotametersCapacities&) const = default;
};

using FlowModels_SignalCables = catalogue::FlowSignalCablesRow<catalogue::FlowMeterKey>;

struct FlowModels_Threads {
    QString FlowModel;
    std::int32_t MeterDN = 0;
    QString Thread;
    bool operator==(const FlowModels_Threads&) const = default;
};

struct FlowModels_Types {
    QString FlowModel;
    QString Type;
    bool operator==(const FlowModels_Types&) const = default;
};

struct FlowModels_SrvCalcCavitation {
    QString FlowModel;
    float K_dPN = 0;
    float K_Po = 0;
    bool operator==(const FlowModels_SrvCalcCavitation&) const = default;
};

// Rows of "FlowModels__SrvCalcCoriolisPressureLoss".
struct FlowModels_SrvCalcCsPressureLoss {
    QString FlowModel;
    std::int32_t MeterDN = 0;
    QString Medium;
    float Viscosity = 0;
    QString VUnits;
    QString Exponent;
    float A = 0;
    float B = 0;
    float C = 0;
    float D = 0;
    float E = 0;
    bool operator==(const FlowModels_SrvCalcCsPressureLoss&) const = default;
};

struct FlowModels_SrvCalcMinSpeed {
    QString FlowModel;
    float B = 0;
    bool operator==(const FlowModels_SrvCalcMinSpeed&) const = default;
};

struct FlowModels_SrvCalcPressureLoss {
    QString FlowModel;
    QString MediumType;
    float B = 0;
    bool operator==(const FlowModels_SrvCalcPressureLoss&) const = default;
};

struct FlowModels_SrvCalcVAPressureLoss {
    QString FlowModel;
    std::int32_t MeterDN = 0;
    float B = 0;
    bool operator==(const FlowModels_SrvCalcVAPressureLoss&) const = default;
};

struct FlowModels_SrvCalcRangeLimits {
    QString FlowModel;
    QString FlowBoundary;
    float K = 0;
    QString DNDependence;
    QString SpeedDependence;
    bool operator==(const FlowModels_SrvCalcRangeLimits&) const = default;
};

struct FlowModels_SrvCalcSpeedDensity {
    QString FlowModel;
    std::int32_t MeterDN = 0;
    QString Medium;
    QString SpeedBoundary;
    float K = 0;
    float CmpConst = 0;
    QString Choose;
    bool operator==(const FlowModels_SrvCalcSpeedDensity&) const = default;
};

struct FlowModels_SrvCalcSpeedViscosity {
    QString FlowModel;
    std::int32_t MeterDN = 0;
    float A = 0;
    float B = 0;
    float C = 0;
    bool operator==(const FlowModels_SrvCalcSpeedViscosity&) const = default;
};

struct FlowModels_SrvReynolds {
    QString FlowModel;
    std::int32_t MeterDN = 0;
    std::int32_t Reynolds = 0;
    bool operator==(const FlowModels_SrvReynolds&) const = default;
};

// One row of "FlowTransducers".
struct FlowTransducerTechData {
    QString FlowTransducer;
    QString FlowTransducerSeries;
    QString FlowTransducerOC;
    QString Producer;
    bool Analog = false;
    bool Discrete = false;
    bool Volume = false;
    bool Mass = false;
    bool Integral = false;
    bool DistantField = false;
    bool DistantPanel = false;
    float BaseAccuracy = 0;
    bool operator==(const FlowTransducerTechData&) const = default;
};

using FlowTransducers_DiscreteSettings =
    catalogue::FlowDiscreteSettingsRow<catalogue::FlowTransducerKey>;
using FlowTransducers_ImplosionProtection =
    catalogue::FlowImplosionProtectionRow<catalogue::FlowTransducerKey>;
using FlowTransducers_Indicators = catalogue::FlowIndicatorsRow<catalogue::FlowTransducerKey>;
using FlowTransducers_OutputSignals =
    catalogue::FlowOutputSignalsRow<catalogue::FlowTransducerKey>;
using FlowTransducers_PowerSources = catalogue::FlowPowerSourcesRow<catalogue::FlowTransducerKey>;
using FlowTransducers_SignalCables = catalogue::FlowSignalCablesRow<catalogue::FlowTransducerKey>;

// The 29 row lists of one flow-meter model, in the flow engine's list order (the catalogue's
// child tables without the rule tables). Loads and copies only append to them.
struct FlowMeterRows {
    // Declaration order drives ==, while Lists drives pairing; a new list must be added both here
    // and to Lists, or AppendRows skips it while == still compares it.
    std::vector<FlowModels_Aggressivities> Aggressivities;
    std::vector<FlowModels_DiscreteSettings> DiscreteSettings;
    std::vector<FlowModels_DNList> DNList;
    std::vector<FlowModels_Electroconductivities> Electroconductivities;
    std::vector<FlowModels_Flanges> Flanges;
    std::vector<FlowModels_FlowRanges> FlowRanges;
    std::vector<FlowModels_FlowSpeeds> FlowSpeeds;
    std::vector<FlowModels_FlowTransducers> FlowTransducers;
    std::vector<FlowModels_ImplosionProtection> ImplosionProtection;
    std::vector<FlowModels_Indicators> Indicators;
    std::vector<FlowModels_KinematicViscosities> KinematicViscosities;
    std::vector<FlowModels_KMinSpeedCompute> KMinSpeedCompute;
    std::vector<FlowModels_OutputSignals> OutputSignals;
    std::vector<FlowModels_PowerSources> PowerSources;
    std::vector<FlowModels_ProcessTAmbTRelations> ProcessTAmbTRelations;
    std::vector<FlowModels_ProcessTPRelations> ProcessTPRelations;
    std::vector<FlowModels_RotametersCapacities> RotametersCapacities;
    std::vector<FlowModels_SignalCables> SignalCables;
    std::vector<FlowModels_Threads> Threads;
    std::vector<FlowModels_Types> Types;
    std::vector<FlowModels_SrvCalcCavitation> SrvCalcCavitation;
    std::vector<FlowModels_SrvCalcCsPressureLoss> SrvCalcCsPressureLoss;
    std::vector<FlowModels_SrvCalcMinSpeed> SrvCalcMinSpeed;
    std::vector<FlowModels_SrvCalcPressureLoss> SrvCalcPressureLoss;
    std::vector<FlowModels_SrvCalcVAPressureLoss> SrvCalcVAPressureLoss;
    std::vector<FlowModels_SrvCalcRangeLimits> SrvCalcRangeLimits;
    std::vector<FlowModels_SrvCalcSpeedDensity> SrvCalcSpeedDensity;
    std::vector<FlowModels_SrvCalcSpeedViscosity> SrvCalcSpeedViscosity;
    std::vector<FlowModels_SrvReynolds> SrvReynolds;

    // The lists in list order, for operations that treat them alike.
    template <class Self> static auto Lists(Self& rows) {
        // With Self deduced as const FlowMeterRows the tuple holds const references, so the same
        // function serves both sides of a copy; the 29 entries must stay in the same order for
        // every call, since pairing is by position.
        return std::tie(rows.Aggressivities, rows.DiscreteSettings, rows.DNList,
                        rows.Electroconductivities, rows.Flanges, rows.FlowRanges, rows.FlowSpeeds,
                        rows.FlowTransducers, rows.ImplosionProtection, rows.Indicators,
                        rows.KinematicViscosities, rows.KMinSpeedCompute, rows.OutputSignals,
                        rows.PowerSources, rows.ProcessTAmbTRelations, rows.ProcessTPRelations,
                        rows.RotametersCapacities, rows.SignalCables, rows.Threads, rows.Types,
                        rows.SrvCalcCavitation, rows.SrvCalcCsPressureLoss, rows.SrvCalcMinSpeed,
                        rows.SrvCalcPressureLoss, rows.SrvCalcVAPressureLoss,
                        rows.SrvCalcRangeLimits, rows.SrvCalcSpeedDensity,
                        rows.SrvCalcSpeedViscosity, rows.SrvReynolds);
    }
    // Equal only when every list has the same length and equal records at each index; an empty
    // list equals only an empty list.
    bool operator==(const FlowMeterRows&) const = default;
};

// The six row lists of one flow transducer, in the flow engine's list order.
struct FlowTransducerRows {
    // These six lists use the shared template rows keyed by FlowTransducerKey, so their records
    // are distinct types from the meter lists of the same names.
    std::vector<FlowTransducers_DiscreteSettings> DiscreteSettings;
    std::vector<FlowTransducers_ImplosionProtection> ImplosionProtection;
    std::vector<FlowTransducers_Indicators> Indicators;
    std::vector<FlowTransducers_OutputSignals> OutputSignals;
    std::vector<FlowTransducers_PowerSources> PowerSources;
    std::vector<FlowTransducers_SignalCables> SignalCables;

    // Same contract as FlowMeterRows::Lists: references to the six vectors in declaration order,
    // const when rows is const.
    template <class Self> static auto Lists(Self& rows) {
        return std::tie(rows.DiscreteSettings, rows.ImplosionProtection, rows.Indicators,
                        rows.OutputSignals, rows.PowerSources, rows.SignalCables);
    }
    // Compares the six lists in order, element by element, through the records' own defaulted ==.
    bool operator==(const FlowTransducerRows&) const = default;
};

namespace catalogue {

// Calls f(to list, from list) for each pair of lists of the same position.
template <class Rows, class F> void ForEachListPair(Rows& to, const Rows& from, F&& f) {
    // Rows is deduced from `to`, so `a` holds mutable references while `b`, built from a const
    // Rows, holds const ones.
    auto a = Rows::Lists(to);
    auto b = Rows::Lists(from);
    // A template lambda called at once with indices 0 to N-1; the comma fold calls f strictly left
    // to right, so lists are visited in Lists order, e.g. Aggressivities before DiscreteSettings.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (f(std::get<I>(a), std::get<I>(b)), ...);
    }(std::make_index_sequence<std::tuple_size_v<decltype(a)>>{});
}

// Appends copies of every record of `from` to the list of the same position in `to`.
template <class Rows> void AppendRows(Rows& to, const Rows& from) {
    // Inserting at end keeps the existing records first and `from`'s records after them in their
    // own order, e.g. 2 Types rows plus 3 gives 5 with the new ones at indices 2 to 4; an empty
    // `from` list changes nothing.
    ForEachListPair(to, from, [](auto& a, const auto& b) { a.insert(a.end(), b.begin(), b.end()); });
}

// Gives a record read from the catalogue or the data buffer the working values that no column
// holds.
template <class R> void SetWorkingFields(R&) {}
// As a non-template exact match it wins overload resolution over the generic no-op, so only this
// row type gets working values and every other record passes through unchanged.
inline void SetWorkingFields(FlowModels_RotametersCapacities& r) {
    // Starts at 1 rather than the struct default 0, while the two corrected values are cleared, so
    // a reused record holds no values left from an earlier check.
    r.CorrectionFactor = 1.0F;
    r.CorrectedFlow = 0;
    r.CorrectedScale = 0;
}

} // namespace catalogue
