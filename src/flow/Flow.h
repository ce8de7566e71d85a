#pragma once

#include "catalogue/FlowDataBuffer.h"
#include "catalogue/FlowRecords.h"

#include <QString>
#include <cstdint>

// The sealing surface adopted from the chosen flange row.
struct FlowTighteningSurface {
    QString SurfaceType;
    QString SurfaceName;
    bool operator==(const FlowTighteningSurface&) const = default;
};

// The requirements of one flow measuring point. Flows are in FlowUnits, pressures in kPa,
// temperatures in whole degrees Celsius, lengths and diameters in mm.
struct FlowInputData {
    QString FlowKind;
    QString Medium;
    QString Aggressivity;
    QString ControlType;
    QString ExProtection;
    QString BlendCategory;
    QString TemperatureClass;
    QString LocalIndication;
    QString Contact1;
    QString Contact2;
    QString Producer;
    QString MeterType;
    QString ConnectionType;
    QString Thread;
    QString OutputSignal;
    QString PowerSource;
    QString SealingSurface;
    QString FlowUnits;
    float MinFlow = 0;
    float MaxFlow = 0;
    float MinPressure = 0;
    float MaxPressure = 0;
    float Density = 0;
    float Viscosity = 0;
    float Compressibility = 0;
    float Humidity = 0;
    float PipeDN = 0;
    float MaxPressureLoss = 0;
    float Accuracy = 0;
    float VapourPressure = 0;
    float Conductivity = 0;
    float PN = 0;
    float FlangeDN = 0;
    std::int32_t SetpointCount = 0;
    std::int32_t MinProcessTemperature = 0;
    std::int32_t MaxProcessTemperature = 0;
    std::int32_t MinAmbientTemperature = 0;
    std::int32_t MaxAmbientTemperature = 0;
    std::int32_t CableLength = 0;
    FlowTighteningSurface TighteningSurface;
    bool Ordinary = false;
    bool Abrasive = false;
    bool Sticking = false;
    bool Viscous = false;
    bool Crystallizable = false;
    bool SolidInclusions = false;
    bool Sanitary = false;
    bool operator==(const FlowInputData&) const = default;
};

// A flow model under test: its own copy of the requirements, its catalogue data and its base
// accuracy for the required medium. Requirements are set before a model is loaded, since the
// loaders take the base accuracy by the required medium.
class CFlow {
public:
    CFlow() = default;
    virtual ~CFlow() = default;
    CFlow(const CFlow&) = delete;
    CFlow& operator=(const CFlow&) = delete;

    void SetInputData(const FlowInputData& input) { Input = input; }

    // Catalogue errors of the database load pass to the caller.
    virtual void LoadTechData(QString name) = 0;
    virtual void LoadBufferedTechData(QString name, bool flag) = 0;
    virtual void LoadTechDataFromDataBuffer(QString name,
                                            const catalogue::FlowDataBuffer& buffer) = 0;
    virtual QString GetModelName() const = 0;

    FlowInputData Input;
    FlowTechData TechData;
    float BaseAccuracy = 0;
};
