#pragma once

#include "catalogue/FlowDataBuffer.h"
#include "catalogue/FlowRecords.h"
#include "platform/core/Exceptions.h"

#include <QString>
#include <array>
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

struct FormattedSpecRecord;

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
    virtual bool GetOrderingCode(QString& code, QString& explanation) = 0;
    virtual bool GetSpecDescription(QString& description) = 0;
    virtual bool Check() = 0;
    virtual QString GetFullName() = 0;
    virtual QString GetClassName() const = 0;
    virtual QString GetModelName() const = 0;
    virtual QString GetMethod() const = 0;
    virtual bool GetSpecText(const QString& tag, FormattedSpecRecord& row1,
                             FormattedSpecRecord& row2, FormattedSpecRecord& row3,
                             int& count) = 0;

    // Requirement predicates on the model's own flags.
    bool CheckProducer() const;
    bool CheckFlowKind() const;
    bool CheckControlType() const;
    bool CheckMedium() const;
    bool CheckMediumProperties() const;
    // Whether a row's gas group / temperature class is at least the required one.
    bool CheckBlendCategory(const QString& rowCategory) const;
    bool CheckTemperatureClass(const QString& rowClass) const;

    // The least nominal pressure, in PN units, for the maximum pressure derated by the
    // maximum process temperature and the aggressiveness.
    float ComputeNominalPressure() const;
    // ScaleMin 0; ScaleMax the first value of the R10 series not below the flow with IsScale,
    // else MaxFlow of Input; a flow beyond the series leaves ScaleMax as it was.
    void RoundScale(float maxFlow, float& scaleMin, float& scaleMax) const;

    FlowInputData Input;
    FlowTechData TechData;
    float BaseAccuracy = 0;
};

// Requirements the engine cannot compute with: Density not above 0, Viscosity below 0, a gas's
// Compressibility not above 0, FlowUnits other than "м3/ч", "нм3/ч" and "кг/ч", MinFlow or
// MaxFlow not above 0, a gas's Humidity outside 0 … 100 % (a value that is not a number counts as
// such). A search refuses them before it checks any model.
class EFlowInputError : public platform::Exception {
public:
    EFlowInputError(const QString& field, const QString& value);
    // The name of the refused field, as in FlowInputData: "Density", "MaxFlow", "FlowUnits"…
    const QString& Field() const { return field_; }

private:
    QString field_;
};

// The first refused field of the requirements, empty when they are usable.
QString UnusableInputField(const FlowInputData& input);
// Raises EFlowInputError for the first refused field.
void RefuseUnusableInput(const FlowInputData& input);

// The order of gas groups and of temperature classes that the meter and the transducer share:
// a row fits when it is at least the required one; a text outside the sets fits nothing.
bool BlendCategoryFits(const QString& rowCategory, const QString& required);
bool TemperatureClassFits(const QString& rowClass, const QString& required);

// A setpoint row fits with at least SetpointCount settings, contact 1 fitting and, with two
// setpoints, contact 2 too ("НР" with NO, "НЗ" with NC); any other SetpointCount fits none.
bool DiscreteRowFits(std::int32_t numOfSettings, bool no1, bool nc1, bool no2, bool nc2,
                     const FlowInputData& input);

// The nominal-pressure series (kPa) and the scale series, in single precision as the
// computations use them.
const std::array<float, 21>& NominalPressureSeries();
const std::array<float, 101>& ScaleSeries();
