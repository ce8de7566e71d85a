/*
 * Plain records that mirror rows of the temperature catalogue's tables. There is one
 * technical-data record per model kind and one struct per child table, and SensorModelData,
 * ThermowellModelData and TransducerModelData bundle a model's record with its child-row lists.
 * CTemperatureBase's loaders and buffer fill these aggregates and hand them to callers. Every
 * struct's defaulted equality compares all members in declaration order, key fields included. Each
 * model bundle also exposes its lists as a tuple of references, so code can walk all of a model's
 * lists in one fixed order.
 */
#pragma once

// The technical data and child-table rows of the temperature catalogue's models. Fields are named
// after their columns (a leading "_" where a column's name begins with a digit) and declared in
// the catalogue's order. A child row begins with the model key, which the buffer fills from the
// table's first column and the loaders leave empty.

#include <QString>
#include <cstdint>
#include <tuple>
#include <vector>

// Numeric members start at zero and flags at false, so a record that is never filled equals a
// default-constructed one under the defaulted comparison.
struct TemperatureSensorTechData {
    QString TemperatureSensorModel;
    QString TemperatureSensorSeries;
    QString TemperatureOrderingCodeKey;
    QString Producer;
    QString Method;      // "терморезистивный" marks a resistance thermometer
    QString ControlType; // "дискретный" marks a switching model
    bool Liquid = false;
    bool Gas = false;
    bool Vapour = false;
    bool Granulars = false;
    bool Solids = false;
    bool NonAggressive = false;
    bool WeakAggressive = false;
    bool Aggressive = false;
    std::int32_t Zones = 0;
    std::int32_t Sensors = 0;
    QString BodyType;
    QString OuputPart;
    QString Form;
    bool Unprotected = false;
    bool PlugInConnection = false;
    bool FlangeConnection = false;
    bool ThreadConnection = false;
    bool ClampingConnection = false;
    bool WeldedConnection = false;
    bool PanelConnection = false;
    QString NSC;
    bool NoSignal = false;
    bool NaturalSignal = false;
    bool _4_20_mA_passive = false;
    bool _4_20_mA_passive_HART = false;
    bool RS485 = false;
    bool DryContactRelay = false;
    bool InductiveRelay = false;
    bool NoPowerSupply = false;
    bool PowerSupply24VDC = false;
    bool PowerSupply220VAC = false;
    bool ProtectionSleeveIntegration = false;
    bool ProtectionSleeveConstruction = false;
    float MinAmbientTemperature = 0; // whole degrees, read as an integer
    float MaxAmbientTemperature = 0;
    bool Indicator = false;
    float MinAmbientTemperatureLCD = 0;
    float MaxAmbientTemperatureLCD = 0;
    float SensorPN = 0;
    bool PureMedium = false;
    bool NonPureMedium = false;

    // Defaulted C++20 equality compares every member in order. QString fields must match with the
    // same letter case, and the float fields must match exactly.
    bool operator==(const TemperatureSensorTechData&) const = default;
};

// This is a child row, so its first member is the model key. A model may own any number of these
// rows, held in SensorModelData::DiscreteSettings.
struct TemperatureSensor_DiscreteSettings {
    QString TemperatureSensorModel;
    std::int32_t NumOfSettings = 0;
    bool NO1 = false;
    bool NC1 = false;
    bool NO2 = false;
    bool NC2 = false;
    bool operator==(const TemperatureSensor_DiscreteSettings&) const = default;
};

struct TemperatureSensor_Flanges {
    QString TemperatureSensorModel;
    QString SurfaceType;
    QString SurfaceName;
    float PN = 0;
    float DN = 0;
    bool DN20 = false;
    bool DN25 = false;
    bool DN40 = false;
    bool DN50 = false;
    bool operator==(const TemperatureSensor_Flanges&) const = default;
};

struct TemperatureSensors_IP {
    QString TemperatureSensorModel;
    QString DustProtection;
    QString WaterProtection;
    bool operator==(const TemperatureSensors_IP&) const = default;
};

struct TemperatureSensors_CableLengths {
    QString TemperatureSensorModel;
    std::int32_t CableLength = 0;
    bool operator==(const TemperatureSensors_CableLengths&) const = default;
};

struct TemperatureSensors_MountingLengths {
    QString TemperatureSensorModel;
    std::int32_t MountLength = 0;
    bool operator==(const TemperatureSensors_MountingLengths&) const = default;
};

struct TemperatureSensors_TRMountingLengths {
    QString TemperatureSensorModel;
    std::int32_t MountLength = 0;
    bool _2_wire_connection = false;
    bool _3_wire_connection = false;
    bool _4_wire_connection = false;
    bool operator==(const TemperatureSensors_TRMountingLengths&) const = default;
};

struct TemperatureSensors_TRConnectionCircuits {
    QString TemperatureSensorModel;
    std::int32_t NumOfElements = 0;
    bool _2_wire_connection = false;
    bool _3_wire_connection = false;
    bool _4_wire_connection = false;
    bool operator==(const TemperatureSensors_TRConnectionCircuits&) const = default;
};

// Here the key member is named TemperatureModel rather than TemperatureSensorModel. It is still
// the first member, the one the buffer fills from the table's first column.
struct TemperatureSensors_TemperatureRanges {
    QString TemperatureModel;
    QString NSC;
    QString ToleranceClass;
    std::int32_t MinTemperature = 0;
    std::int32_t MaxTemperature = 0;
    float BaseAccuracy = 0;
    bool operator==(const TemperatureSensors_TemperatureRanges&) const = default;
};

// Its key is likewise named TemperatureModel. A model lists one row per thread it offers.
struct TemperatureSensors_Threads {
    QString TemperatureModel;
    QString Thread;
    bool operator==(const TemperatureSensors_Threads&) const = default;
};

struct TemperatureSensors_ImplosionProtection {
    QString TemperatureSensorModel;
    QString ProtectionType;
    QString BlendCategory;
    QString TemperatureClass;
    float MinAmbientTemperature = 0; // whole degrees, read as an integer
    float MaxAmbientTemperature = 0;
    bool operator==(const TemperatureSensors_ImplosionProtection&) const = default;
};

// Pairs the sensor's key with a thermowell model name. The vector form lets one sensor model carry
// several such pairs.
struct TemperatureSensors_Thermowells {
    QString TemperatureModel;
    QString ThermowellModel;
    bool operator==(const TemperatureSensors_Thermowells&) const = default;
};

// Pairs the sensor's key with a transducer model name, one row per pairing, in the same layout as
// the thermowell link rows.
struct TemperatureSensors_Transducers {
    QString TemperatureModel;
    QString TransducerModel;
    bool operator==(const TemperatureSensors_Transducers&) const = default;
};

// Process temperatures are whole int32 values here, while the pressure rating is a float.
struct TemperatureThermowellTechData {
    QString ThermowellModel;
    QString ThermowellModelOrderingCodeKey;
    QString Producer;
    bool NonAggressive = false;
    bool WeakAggressive = false;
    bool Aggressive = false;
    bool FlangeConnection = false;
    bool ThreadConnection = false;
    bool WeldedConnection = false;
    float ThermowellPN = 0;
    std::int32_t MinProcessTemperature = 0;
    std::int32_t MaxProcessTemperature = 0;
    bool operator==(const TemperatureThermowellTechData&) const = default;
};

struct TemperatureThermowell_Flanges {
    QString ThermowellModel;
    QString SurfaceType;
    QString SurfaceName;
    float PN = 0;
    float DN = 0;
    bool DN20 = false;
    bool DN25 = false;
    bool DN40 = false;
    bool DN50 = false;
    bool operator==(const TemperatureThermowell_Flanges&) const = default;
};

struct TemperatureThermowell_Threads {
    QString ThermowellModel;
    QString SensorThread;
    QString ConnectionThread;
    bool operator==(const TemperatureThermowell_Threads&) const = default;
};

struct TemperatureThermowell_Lengths {
    QString ThermowellModel;
    std::int32_t MountLength = 0;
    bool operator==(const TemperatureThermowell_Lengths&) const = default;
};

struct TemperatureTransducerTechData {
    QString TemperatureTransducerModel;
    QString TemperatureTransducerSeries;
    QString TemperatureTransducerModelOrderingCodeKey;
    QString Producer;
    bool Analog = false;
    bool Discrete = false;
    bool IntegralMount = false;
    bool FieldMount = false;
    bool PanelMount = false;
    bool Unprotected = false;
    bool Pt100_385 = false;
    bool Pt100_3916 = false;
    bool Pt50_385 = false;
    bool Pt50_3916 = false;
    bool Cu100_428 = false;
    bool Cu50_428 = false;
    bool KType = false;
    bool LType = false;
    bool _4_20_mA_passive = false;
    bool _4_20_mA_passive_HART = false;
    bool RS485 = false;
    bool DryContactRelay = false;
    bool InductiveRelay = false;
    bool _2_wire_connection = false;
    bool _3_wire_connection = false;
    bool _4_wire_connection = false;
    bool NoPowerSupply = false;
    bool PowerSupply24VDC = false;
    bool PowerSupply220VAC = false;
    std::int32_t MaxNumOfSensingElements = 0;
    // Ambient limits in the transducer record are int32, whereas the sensor record and both
    // protection rows keep theirs as float. Compare across kinds with that in mind.
    std::int32_t MinAmbientTemperature = 0;
    std::int32_t MaxAmbientTemperature = 0;
    bool Indicator = false;
    std::int32_t MinAmbientTemperatureLCD = 0;
    std::int32_t MaxAmbientTemperatureLCD = 0;
    bool operator==(const TemperatureTransducerTechData&) const = default;
};

struct TemperatureTransducer_DiscreteSettings {
    QString TemperatureTransducerModel;
    std::int32_t NumOfSettings = 0;
    bool NO1 = false;
    bool NC1 = false;
    bool NO2 = false;
    bool NC2 = false;
    bool operator==(const TemperatureTransducer_DiscreteSettings&) const = default;
};

// Unlike the transducer's own technical data, these ambient limits are float.
struct TemperatureTransducer_ImplosionProtection {
    QString TemperatureTransducerModel;
    QString ProtectionType;
    QString BlendCategory;
    QString TemperatureClass;
    float MinAmbientTemperature = 0;
    float MaxAmbientTemperature = 0;
    bool operator==(const TemperatureTransducer_ImplosionProtection&) const = default;
};

struct TemperatureTransducer_IP {
    QString TemperatureTransducerModel;
    QString DustProtection;
    QString WaterProtection;
    bool operator==(const TemperatureTransducer_IP&) const = default;
};

// Besides the range and base accuracy it carries ErrorPr, ErrorC and MinSpan. These are compared
// exactly like every other member.
struct TemperatureTransducer_TemperatureRanges {
    QString TemperatureTransducerModel;
    QString NSC;
    std::int32_t MinTemperature = 0;
    std::int32_t MaxTemperature = 0;
    float BaseAccuracy = 0;
    float ErrorPr = 0;
    float ErrorC = 0;
    std::int32_t MinSpan = 0;
    bool operator==(const TemperatureTransducer_TemperatureRanges&) const = default;
};

// One model of each kind with its rows, lists in the loaders' argument order. The engine's model
// objects hold one each; the catalogue object buffers them.
struct SensorModelData {
    // The model's single technical-data record; the child tables' rows follow in the vectors
    // below.
    TemperatureSensorTechData TechData;
    std::vector<TemperatureSensor_DiscreteSettings> DiscreteSettings;
    std::vector<TemperatureSensor_Flanges> Flanges;
    std::vector<TemperatureSensors_IP> IP;
    std::vector<TemperatureSensors_CableLengths> CableLengths;
    std::vector<TemperatureSensors_MountingLengths> MountingLengths;
    std::vector<TemperatureSensors_TRMountingLengths> TRMountingLengths;
    std::vector<TemperatureSensors_TRConnectionCircuits> TRConnectionCircuits;
    std::vector<TemperatureSensors_TemperatureRanges> TemperatureRanges;
    std::vector<TemperatureSensors_Threads> Threads;
    std::vector<TemperatureSensors_ImplosionProtection> ImplosionProtection;
    std::vector<TemperatureSensors_Thermowells> Thermowells;
    std::vector<TemperatureSensors_Transducers> Transducers;
    // Two models are equal only when the record and every list match in size, order and content,
    // keys included. For example, a model whose keys are kept and the same model with keys emptied
    // differ as soon as either has one child row.
    bool operator==(const SensorModelData&) const = default;
    // The row lists in order.
    template <class Self> static auto ListsOf(Self& m) {
        return std::tie(m.DiscreteSettings, m.Flanges, m.IP, m.CableLengths, m.MountingLengths,
                        m.TRMountingLengths, m.TRConnectionCircuits, m.TemperatureRanges,
                        m.Threads, m.ImplosionProtection, m.Thermowells, m.Transducers);
    }
    // Gives the twelve lists as one tuple, so a caller can, for example, use std::apply with a
    // generic lambda to clear or append to each list alike.
    auto Lists() { return ListsOf(*this); }
    // In the const overload the tuple holds const references, so the lists can be read but not
    // changed.
    auto Lists() const { return ListsOf(*this); }
};

// The thermowell bundle: one record and three child lists. Its equality and list tuple follow the
// same rules as the sensor bundle's.
struct ThermowellModelData {
    TemperatureThermowellTechData TechData;
    std::vector<TemperatureThermowell_Flanges> Flanges;
    std::vector<TemperatureThermowell_Lengths> Lengths;
    std::vector<TemperatureThermowell_Threads> Threads;
    bool operator==(const ThermowellModelData&) const = default;
    // Same pattern as SensorModelData::ListsOf, here over the three lists in the order Flanges,
    // Lengths, Threads.
    template <class Self> static auto ListsOf(Self& m) {
        return std::tie(m.Flanges, m.Lengths, m.Threads);
    }
    auto Lists() { return ListsOf(*this); }
    auto Lists() const { return ListsOf(*this); }
};

// The transducer bundle: one record and four child lists, compared and walked the same way as the
// other two kinds.
struct TransducerModelData {
    TemperatureTransducerTechData TechData;
    std::vector<TemperatureTransducer_DiscreteSettings> DiscreteSettings;
    std::vector<TemperatureTransducer_ImplosionProtection> ImplosionProtection;
    std::vector<TemperatureTransducer_IP> IP;
    std::vector<TemperatureTransducer_TemperatureRanges> TemperatureRanges;
    bool operator==(const TransducerModelData&) const = default;
    // The tuple order is DiscreteSettings, ImplosionProtection, IP, TemperatureRanges, matching
    // LoadTransducerModel's list arguments.
    template <class Self> static auto ListsOf(Self& m) {
        return std::tie(m.DiscreteSettings, m.ImplosionProtection, m.IP, m.TemperatureRanges);
    }
    auto Lists() { return ListsOf(*this); }
    auto Lists() const { return ListsOf(*this); }
};
