#pragma once

#include <QString>
#include <cstdint>

// The requirements of one temperature measuring point. The caller owns the record it fills;
// every engine object works on its own copy, which its checks rewrite.
struct TemperatureInputData {
    QString Producer;         // a catalogue producer, or "*" for any
    QString ControlType;      // "аналоговый", "дискретный", "местный"
    QString Medium;
    QString ExProtection;     // "б/в", "Exi", "Exd"
    QString GasGroup;         // "IIA", "IIB", "IIC"
    QString TemperatureClass; // "T1" … "T6"
    QString LocalIndication;  // "да", "нет"
    QString Contact1;         // "нр", "нз", "нет"
    QString Contact2;
    QString Aggressiveness; // "нейтральная", "слабоагрессивная", "агрессивная"
    QString SensorType;
    QString OutputPart;
    QString Form;
    QString Nsc;
    QString Wiring;
    QString Thread; // may end in a kind word "наружная" or "внутренняя"
    QString DiscreteSignal;
    QString AnalogSignal;
    QString PowerSupply;
    bool PureMedium = false;
    bool ThermowellIncluded = false;
    float PN = 0;             // PN units, 1 = 100 kPa
    float MinTemperature = 0; // °C
    float MaxTemperature = 0; // °C
    float Overpressure = 0;   // kPa
    float Accuracy = 0;       // percent
    float MinAmbientTemperature = 0;
    float MaxAmbientTemperature = 0;
    std::int32_t Zones = 0;
    std::int32_t SensingElements = 0;
    std::int32_t MountLength = 0; // mm
    std::int32_t CableLength = 0; // mm
    std::int32_t SetpointCount = 0;
    std::int32_t DN = 0;
    bool ComplexGeometry = false;
    // 0 flanged, 1 threaded, 2 plug-in, 3 clamping, 4 welded, 5 panel.
    std::uint8_t ConnectionKind = 0;
    QString GostSurfaceForm;
    QString DinSurfaceForm;

    bool operator==(const TemperatureInputData&) const = default;
};
