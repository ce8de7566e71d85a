#pragma once

#include "catalogue/FlowBufferedModels.h"
#include "flow/Flow.h"
#include "flow/FlowCodes.h"
#include "flow/FlowTransducer.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CFlowBase;
struct FormattedSpecRecord;

// One flow-meter model under test, with its 29 catalogue row lists, its transducer, the results
// its check leaves and the texts composed from them. Call order: SetInputData, a loader, Check,
// then the codes and texts; checks write only into the meter's own copy of the requirements.
class CFlowMeter : public CFlow, public CFlowCodes, public catalogue::BufferedFlowMeter {
public:
    // The catalogue the loaders, its transducer and its principles read; it must outlive the
    // object.
    explicit CFlowMeter(CFlowBase& catalogue);
    ~CFlowMeter() override;

    // Each loader fills TechData and the lists, then takes BaseAccuracy for the required medium
    // ("жидкость", "газ", "пар"); any other medium leaves it as it was.
    void LoadTechData(QString name) override;
    void LoadBufferedTechData(QString name, bool flag) override;
    void LoadTechDataFromDataBuffer(QString name,
                                    const catalogue::FlowDataBuffer& buffer) override;

    // The requirement chain of the model's kind, the principle's hydraulic check, then the
    // connection and the viscosity limit. FailedCheck names the step that ended a failed check.
    bool Check() override;
    bool GetOrderingCode(QString& code, QString& explanation) override;
    bool GetSpecDescription(QString& description) override;
    QString GetFullName() override;
    QString GetClassName() const override { return QStringLiteral("CFlowMeter"); }
    QString GetModelName() const override { return TechData.FlowModel; }
    QString GetMethod() const override { return TechData.Method; }
    // Row 1 the meter with its own code and description; row 2 the paired transducer. An empty
    // tag gives an empty designation.
    bool GetSpecText(const QString& tag, FormattedSpecRecord& row1, FormattedSpecRecord& row2,
                     FormattedSpecRecord& row3, int& count) override;
    // A number that does not convert makes the criterion false.
    bool CheckCodeCriterion(QString name, QString value) override;

    const FlowTechData& BufferedTechData() const override { return TechData; }
    const FlowMeterRows& BufferedRows() const override { return Rows; }

    // The two chains, in their order, stopping at the first failure.
    bool CheckMeterRequirements();
    bool CheckSensorRequirements();
    // Runs the principle of the model's Method on a temporary object holding this meter's data
    // and current requirements, and takes its results; an unknown Method fails. The meter holds
    // its flow results in its requirement's units: a principle that worked in volume flows has
    // its scale, DN flows and equivalent flows restated in "кг/ч" here; flows of a reference
    // medium (ReferenceMediumFlows) stay as they are.
    bool CheckByMethod();
    // Tries the listed transducers in order and keeps the first that fits.
    bool FindTransducer();

    bool CheckMeterType(const std::vector<FlowModels_Types>& rows) const;
    bool CheckOutputSignal() const;
    bool CheckDiscreteSettings() const;
    bool CheckPowerSource() const;
    bool CheckExplosionProtection();
    bool CheckIndicator();
    bool CheckAccuracy() const;
    bool CheckCableLength();
    bool CheckAmbientTemperature();
    bool CheckProcessTemperature();
    bool CheckConnection();
    bool CheckProcessPressure() const;
    bool CheckRequiredThread(const std::vector<FlowModels_Threads>& rows);
    bool CheckPipeDN() const;
    bool CheckElectroconductivity() const;
    // The final connection check for ChosenDN: the process pressure, then by ConnectionType the
    // flange, the thread or the model's flag of that connection.
    bool CheckConnectionType();
    // Chooses the flange of the DN in three passes (sealing surface, PN and flange DN; then any
    // meter size with the DN as flange DN; then the smallest flange of the DN), raising PN to the
    // computed minimum first; adopts the row's sealing surface. Sorts the rows by flange DN in
    // pass 3.
    bool CheckFlange(std::vector<FlowModels_Flanges>& rows, std::int32_t dn);
    // A thread row of the DN that equals the required thread, or, for a thread that names no
    // kind, whose text before the kind word equals it; the latter completes Input.Thread.
    bool CheckThread(const std::vector<FlowModels_Threads>& rows, std::int32_t dn);
    // Passes without kinematic-viscosity rows, else when a row of ChosenDN allows the
    // requirement's kinematic viscosity.
    bool CheckViscosityLimit();

    // Candidate DNs. The collectors append to the list; CandidateDNs combines them by
    // ConnectionType (aggressivity DNs that the flange or thread rows also give; the
    // aggressivity DNs alone for "накладное", "приварное", "панельное", "врезное"; none for
    // any other type), in aggressivity-row order, a repeated DN repeated.
    void CollectAggressivityDNs(std::vector<std::int32_t>& dns) const;
    // Raises PN to the computed minimum nominal pressure first.
    void CollectFlangeDNs(std::vector<std::int32_t>& dns);
    void CollectThreadDNs(std::vector<std::int32_t>& dns) const;
    std::vector<std::int32_t> CandidateDNs();

    // A flow in target units ("м3/ч", "нм3/ч" ↔ "кг/ч"); 0 for any other pair.
    float ConvertFlowUnits(const QString& target, const QString& source, float value,
                           float density) const;
    // Density (kg/m³) of a humid gas at process conditions; ProcessGasDensity passes the
    // requirement's MaxPressure, MaxProcessTemperature, Humidity, Compressibility and Density.
    float ComputeGasDensity(float pressure, float temperature, float humidity,
                            float compressibility, float standardDensity) const;
    float ProcessGasDensity() const;
    // ProcessGasDensity for a gas, 0 for any other medium, whose formulas do not read it.
    float GasDensityOfGas() const;

    // The principles compute with volume flows: a liquid's or gas's MinFlow and MaxFlow given
    // in "кг/ч" become m³/h or нм3/ч (÷ Density) on this object's own requirements. Every
    // principle but the Coriolis one calls it first; CheckByMethod then gives the meter the
    // scale of its own, unconverted requirement. Answers whether it converted.
    bool TakeVolumeFlows();

    // One candidate's flow limits from the range-limit rows (rows in order, later ones
    // overwriting): K × factor of the diameter × factor of the speed. Ultrasonic: the DN as
    // diameter, an unknown DN dependence gives 0 and an unknown speed dependence 1, a gas also
    // × ProcessGasDensity ÷ Density. VortexAcoustic: the whole inner diameter, an unknown
    // dependence counts as linear. False when a row's formula has no value (a zero diameter or
    // speed under an inverse dependence): the candidate is not to be taken.
    enum class RangeForm { Ultrasonic, VortexAcoustic };
    bool ComputeCandidateRangeLimits(RangeForm form, float diameter, float minSpeed,
                                     float maxSpeed, float& minFlow, float& maxFlow) const;

    void ComposeOrderingCode();
    void ComposeSpecDescription();
    void ComposeFullName();
    QString GetPositionDesignation(const QString& tag) const;

    FlowMeterRows Rows;
    std::unique_ptr<CFlowTransducer> Transducer;
    QString TransducerName;
    float ScaleMin = 0;
    float ScaleMax = 0;
    std::int32_t ExAmbientMin = 0;
    std::int32_t ExAmbientMax = 0;
    std::int32_t ExProcessMin = 0;
    std::int32_t ExProcessMax = 0;
    std::int32_t IndicatorAmbientMin = 0;
    std::int32_t IndicatorAmbientMax = 0;
    std::int32_t ProcessAmbientMin = 0;
    std::int32_t ProcessAmbientMax = 0;
    QString FullName;
    std::int32_t ChosenDN = 0;
    std::int32_t ScaleWhole = 0;
    float EqMaxFlow = 0;
    float EqMinFlow = 0;
    float PressureLoss = 0;
    float DNMaxFlow = 0;
    float DNMinFlow = 0;
    QString FullOrderingCode;
    QString FullCodeText;
    QString FullSpecDescription;
    QString OrderingCode;
    QString CodeText;
    QString SpecDescription;
    QString TransducerOrderingCode;
    QString TransducerCodeText;
    QString TransducerSpecDescription;
    QString TransducerProducer;
    QString ExBlendCategory;
    QString ExTemperatureClass;
    QString ExDesignation;
    // The step that ended the last failed Check, empty after a pass. A failed principle adds
    // its own step: "CheckByMethod: ComputeReynolds".
    QString FailedCheck;
    // Set by TakeVolumeFlows when it converted the flows.
    bool VolumeFlowsTaken = false;
    // Set by a principle whose equivalent and DN flows are capacities for the catalogue's
    // reference medium: the meter keeps them as they are for a point in any units.
    bool ReferenceMediumFlows = false;
    // How many units of DNMinFlow and DNMaxFlow make one of the volume flow the principle worked
    // in: 1000 where they are capacities in l/h against m³/h.
    float DNFlowsPerVolumeUnit = 1;

protected:
    // A principle's candidate collection: one record per candidate DN, only the DN set.
    template <class Record> void CollectCandidateRecords(std::vector<Record>& list) {
        for (const std::int32_t dn : CandidateDNs()) {
            Record r{};
            r.DN = dn;
            list.push_back(std::move(r));
        }
    }
    void CollectCandidateRecords(std::vector<std::int32_t>& list) {
        const std::vector<std::int32_t> dns = CandidateDNs();
        list.insert(list.end(), dns.begin(), dns.end());
    }
    // A principle step's outcome: false, with the step named in FailedCheck, when it left no
    // candidate.
    bool StepLeaves(bool anyLeft, const char* step);

private:
    void TakeBaseAccuracy();
    // Raises PN to the computed least nominal pressure when that is higher in whole PN units;
    // answers the computed one.
    float RaiseToComputedPN();
};

// The principle of a Method as a fresh object on the meter's catalogue; null for a Method that
// names none.
std::unique_ptr<CFlowMeter> CreatePrinciple(const QString& method, CFlowBase& catalogue);
