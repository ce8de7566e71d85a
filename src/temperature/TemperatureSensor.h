#pragma once

#include "catalogue/TemperatureRecords.h"
#include "composition/CodeComposition.h"
#include "composition/FormattedSpecRecord.h"
#include "temperature/Temperature.h"
#include "temperature/TemperatureThermowell.h"
#include "temperature/TemperatureTransducer.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CTemperatureBase;
class DravBuffer;
class ITemperatureSettings;

// What the range check reads of the chosen transducer: its current scale, its accuracy in
// percent of its span, and its finer accuracy classes (a non-zero argument moves to the next).
class TransducerAccuracy {
public:
    virtual void GetScale(int& min, int& max) = 0;
    virtual float GetBaseAccuracy() = 0;
    virtual bool NextAccuracyRange(const int& next) = 0;

protected:
    ~TransducerAccuracy() = default;
};

// What the joined texts and the specification rows read of a chosen transducer or thermowell.
class AccessoryTexts {
public:
    virtual bool GetOrderingCode(QString& code, QString& comment) = 0;
    virtual bool GetSpecDescription(QString& text) = 0;
    virtual void GetProducer(QString& producer) = 0;

protected:
    ~AccessoryTexts() = default;
};

// Lend a candidate object's own getters (GetScale, GetBaseAccuracy, NextAccuracyRange;
// GetOrderingCode, GetSpecDescription, GetProducer) to the interfaces above.
template <class Candidate> class TransducerAccuracyOf final : public TransducerAccuracy {
public:
    explicit TransducerAccuracyOf(Candidate& candidate) : candidate_(candidate) {}
    void GetScale(int& min, int& max) override { candidate_.GetScale(min, max); }
    float GetBaseAccuracy() override { return candidate_.GetBaseAccuracy(); }
    bool NextAccuracyRange(const int& next) override { return candidate_.NextAccuracyRange(next); }

private:
    Candidate& candidate_;
};

template <class Candidate> class AccessoryTextsOf final : public AccessoryTexts {
public:
    explicit AccessoryTextsOf(Candidate& candidate) : candidate_(candidate) {}
    bool GetOrderingCode(QString& code, QString& comment) override {
        return candidate_.GetOrderingCode(code, comment);
    }
    bool GetSpecDescription(QString& text) override { return candidate_.GetSpecDescription(text); }
    void GetProducer(QString& producer) override { candidate_.GetProducer(producer); }

private:
    Candidate& candidate_;
};

// The chosen accessories' texts; an entry is read only while its Chosen… name is not empty.
struct SensorAccessories {
    AccessoryTexts* Transducer = nullptr;
    AccessoryTexts* Thermowell = nullptr;
};

// Sensing-element materials of the tolerance table, by the model's NSC.
enum SensingMaterial : std::uint8_t {
    NoMaterial = 0,
    PlatinumMaterial = 1,
    CopperMaterial = 2,
    ChromelAlumelMaterial = 3, // "ХА"
    ChromelCopelMaterial = 4,  // "ХК"
};

SensingMaterial MaterialOfNsc(const QString& nsc);

// The tolerance of one class at t (whole °C), in °C; 0 outside its intervals and for a class
// the material does not have.
float ToleranceOf(std::uint8_t material, int t, char toleranceClass);

// One temperature sensor model under test: its technical data, its twelve lists of catalogue
// rows, and the transducer and thermowell candidates it owns.
class CTemperatureSensor : public CTemperature {
public:
    // Empty data and empty candidates over the catalogue the model, its candidates, its rule rows
    // and the producers' names are read from, and the settings the checks read; both must
    // outlive the object, and its candidates get the same.
    CTemperatureSensor(CTemperatureBase& catalogue, const ITemperatureSettings& settings);
    // Safe with either candidate already reset to null.
    ~CTemperatureSensor();

    // Copies the caller's requirements into the object's own copy; called once, before any check.
    void SetInputData(const TemperatureInputData& data);

    QString GetModelName() const { return Data.TechData.TemperatureSensorModel; }
    void GetModelName(QString& out) const { out = GetModelName(); }

    // As CTemperatureTransducer's loaders.
    void LoadTechData(const QString& name);
    void LoadBufferedTechData(const QString& name);
    void LoadTechDataFromDataBuffer(const QString& name, const DravBuffer& buffer);
    // Append the model's rule rows.
    void LoadOrderingCodes(const QString& key);
    void LoadSpecTemplates(const QString& key);

    // The model name followed by the chosen transducer and thermowell; rebuilt on every call.
    void BuildFullName();
    void GetFullName(QString& out);

    // The ordering code and comment, composed on the first call that finds both empty.
    bool GetOrderingCode(QString& code, QString& comment);
    void ComposeOrderingCode();
    // The sensor's own code and comment, and its own description, from its rule rows. A
    // conversion error of a criterion is reported and fails that criterion; a bad priority
    // raises platform::EConvertError and leaves the texts empty.
    void BuildOrderingCode();
    void BuildSpecDescription();

    // The required temperatures cut to whole numbers.
    void GetRequiredRangeText(QString& min, QString& max) const;

    void GetThread(QString& out) const { out = ChosenThread; }
    void SetThread(const QString& thread) { ChosenThread = thread; }
    const std::vector<TemperatureSensors_Threads>& GetThreads() const { return Data.Threads; }

    // The strict chain of criterion checks; false at the first that fails. Checks rewrite the
    // requirement copy and choose candidates; nothing is undone when a later one fails.
    bool Check();
    // The chain with the flexible substitutes.
    bool CheckFlexible();
    // Runs every check on a rejected model, the process connection before the ambient
    // temperature, and appends the model line, a header, one line per failing check and an
    // empty line. Starts from what the chain left and changes it further.
    void ReportFailedChecks(QStringList& out);

    // ---- The links of the chain, in its order; each () → bool --------------------------
    // A link that "falls back" on a candidate passes when one is chosen, else searches one.
    bool CheckProducer();
    bool CheckMediumType();
    bool CheckControlType();
    bool CheckOutputSignal();
    // Takes the first listed length at most 20 % longer (no thermowell chosen) and writes it
    // into MountLength; a required length of 0 or less takes only an exact row.
    bool CheckMountingLength();
    bool CheckDiscreteSettings();
    bool CheckZones();
    // Sensing elements against the model's, whatever the number of zones.
    bool CheckSensingElements();
    bool CheckMediumProperties();
    bool CheckAggressiveness();
    bool CheckBodyType();
    bool CheckOutputPart();
    bool CheckForm();
    bool CheckNsc();
    bool CheckPowerSupply();
    bool CheckLocalIndication();
    // As the mounting length with a 50 % bound.
    bool CheckCableLength();
    // The range check with the chosen transducer as the source of scale and accuracy.
    bool CheckRangeAndAccuracy();
    bool CheckConnectionCircuit();
    // Sorts the protection rows by temperature class (stable) and accepts the first fitting
    // row into the requirement copy and ExAmbientMin/Max.
    bool CheckExProtection();
    bool CheckAmbientTemperature();
    // Thermowell search on failure unless the flexible search is on.
    bool CheckProcessConnection();
    bool CheckThermowellSet();
    bool CheckTransducerFit();
    bool CheckThermowellFit();

    // Parts of the chain's links, also used by the flexible chain.
    bool CheckIngressProtection();
    bool CheckThread();
    bool CheckSensorPN();
    // A flange of the required face, the requirement's PN and DN, whose PN withstands the
    // required PN.
    bool CheckFlanges();
    // The model's, the indicator's and the protection row's ambient pairs (min, max), whole
    // degrees; (0, 0) for the indicator without one and for an unprotected requirement.
    void GetAmbientLimits(std::array<std::int32_t, 6>& limits) const;

    // The candidate searches over the model's lists, in list order: each candidate gets a copy
    // of the current requirement copy and is loaded from the buffered models when the catalogue
    // is buffered, else from the database. A failing candidate is deleted and the pointer left
    // null; a passing one stays and its name is stored. A listed model the catalogue lacks
    // fails. Catalogue errors reach the caller.
    bool FindTransducer();
    bool FindThermowell();

    // Where the model and its candidates are loaded from, and the settings the checks read.
    CTemperatureBase& Catalogue;
    const ITemperatureSettings& Settings;

    // One criterion of a rule row (name, value).
    bool CheckCodeCriterion(const QString& name, const QString& value);

    SensorModelData Data;
    TemperatureOrderingCodesList OrderingCodes;
    TemperatureSpecTemplatesList SpecTemplates;
    std::vector<TemperatureAdoptedCodes> AdoptedCodes;
    std::unique_ptr<CTemperatureTransducer> Transducer;
    std::unique_ptr<CTemperatureThermowell> Thermowell;

    // ---- Range and accuracy, joined texts, specification rows ---------------------------
    // A transducer counts as chosen while ChosenTransducer is not empty; the caller then passes
    // the candidate as the source of its scale, accuracy and texts (null otherwise).

    bool CheckRangeAndAccuracy(TransducerAccuracy* transducer);
    // The least accurate class whose error over the scale meets Accuracy.
    bool ChooseToleranceClass(TransducerAccuracy* transducer);
    // The instrument error at t in percent of the scale; 0 for a scale of no span.
    float GetClassError(std::uint8_t material, int t, char toleranceClass, float base) const;
    bool CheckResistanceThermometerClass();
    bool CheckThermocoupleClass();
    bool FindRangeForClass(const QString& toleranceClass);
    bool CheckLocalRange();
    bool CheckRangeRows();

    // The joins of the own texts with the chosen accessories'. They are stored only when every
    // part composed, so a failed join is composed again by the next getter.
    void ComposeOrderingCode(const SensorAccessories& accessories);
    void ComposeSpecDescription(const SensorAccessories& accessories);
    bool GetSpecDescription(QString& text, const SensorAccessories& accessories);
    // With the sensor's own transducer and thermowell.
    bool GetSpecDescription(QString& text);
    // The function letters after the tag's first character, then the tag from its first digit;
    // empty for an empty tag.
    QString GetPositionDesignation(const QString& tag) const;
    // The sensor's row, then the thermowell's and the transducer's when chosen; rows beyond the
    // count stay as passed.
    bool GetSpecText(QString tag, FormattedSpecRecord& first, FormattedSpecRecord& second,
                     FormattedSpecRecord& third, std::int32_t& count,
                     const SensorAccessories& accessories);

    // ---- Flexible search ------------------------------------------------------------------
    // The substitutes the flexible chain runs where a strict check failed: each adopts what the
    // model offers into the requirement copy, which the code and texts are then built from.

    bool AdoptNsc();
    // The model's first analog (discrete) output; false when it has none.
    bool RelaxOutputSignal();
    // The first row at most 200 mm longer than the required length (with the required wiring
    // for a resistance thermometer); only that row's length is written.
    bool RelaxMountingLength();
    bool AdoptOutputPart();
    bool AdoptForm();
    // True with a chosen transducer; otherwise the model's first supply.
    bool RelaxPowerSupply();
    // The wiring of the first circuit row for the sensing elements, four wires preferred.
    bool RelaxConnectionCircuit();
    // The required connection kind, taking the model's first thread or a relaxed flange.
    bool CheckProcessConnectionFlexible();
    // The first connection kind the model passes (threaded, flanged, welded, plug-in,
    // clamping, panel), else a thermowell.
    bool ChooseProcessConnection();
    // The model's first thread; the chosen thread stays as it was.
    bool AdoptFirstThread();
    // A flange row of the required PN and DN, of the PN alone, then (rows ordered by PN) the
    // first withstanding the required PN with the DN, or without; the row's face, DN and PN
    // are adopted.
    bool ChooseFlangeFlexible();

    QString ChosenTransducer;
    QString ChosenThermowell;
    std::int32_t ScaleMin = 0;
    std::int32_t ScaleMax = 0;
    std::int32_t RangeMin = 0;
    std::int32_t RangeMax = 0;
    std::int32_t ExAmbientMin = 0;
    std::int32_t ExAmbientMax = 0;
    std::int32_t AmbientMin = 0;
    std::int32_t AmbientMax = 0;
    QString ToleranceClass;
    QString FullName;
    QString ChosenThread;
    QString OrderingCode;
    QString OrderingComment;
    QString SpecDescription;
    QString OwnCode;
    QString OwnComment;
    QString OwnDescription;
    QString TransducerCode;
    QString TransducerComment;
    QString TransducerDescription;
    QString ThermowellCode;
    QString ThermowellComment;
    QString ThermowellDescription;

private:
    bool FlexibleSearch() const;
    bool TransducerChosen() const { return !ChosenTransducer.isEmpty(); }
    bool ThermowellChosen() const { return !ChosenThermowell.isEmpty(); }
    bool OrTransducer() { return TransducerChosen() || FindTransducer(); }
    bool OrThermowell() { return ThermowellChosen() || FindThermowell(); }
    // The connection kind's own test; flexible, a flange or a thread may be chosen instead.
    bool ProcessConnectionStep(bool flexible);
    void AcceptExRow(const TemperatureSensors_ImplosionProtection& row);
    bool ChooseClass(std::uint8_t material, TransducerAccuracy* transducer);
    bool AcceptRangeRow(bool signRule);
};
