#pragma once

#include "catalogue/Records.h"
#include "composition/CodeComposition.h"
#include "composition/FormattedSpecRecord.h"
#include "ordering/Permeator.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class CPermeatorBase;
class CPressureBase;

// The requirements of one pressure measuring point. Pressures in kPa; for "разрежение" both
// measured limits are magnitudes of vacuum.
struct PressureInputData {
    QString PressureType; // "избыточное", "разрежение", "абсолютное", "разность давлений", …
    QString MediumType;
    QString Aggressiveness;
    QString SignalKind; // "аналоговый" or "дискретный"
    QString Mounting;
    QString ExProtection;
    QString LocalIndication; // "да" when an indicator is required
    QString OutputSignal;
    float MinPressure = 0;
    float MaxPressure = 0;
    float MinWorkingPressure = 0; // line pressure, used for "разность давлений"
    float MaxWorkingPressure = 0;
    float MinProcessTemperature = 0;
    float MaxProcessTemperature = 0;
    float Accuracy = 0; // %
    float MinAmbientTemperature = 0;
    float MaxAmbientTemperature = 0;
    QString ContactType1;
    QString ContactType2;
    QString SealingSurface1;
    QString SealingSurface2;
    QString ConnectionThread;
    std::int32_t DN = 0;
    float PN = 0;
    QString ConnectionType;
    bool Viscous = false;
    bool Sticking = false;
    bool Crystallising = false;
    bool SolidInclusions = false;
};

// A pressure-transmitter model's catalogue data read by the composition.
struct PressureTechData {
    QString ModelName;
    QString PressureSeries;
    QString OCKey; // keys the model's rule rows
    QString Producer;
    bool SeparatePermeatorCode = false; // the seal's texts are not joined to the full texts
};

// Child-table rows of "PressureModels".
struct PressureFlanges {
    QString PressureModel;
    QString SurfaceType;
    QString SurfaceName;
    float PN = 0;
    std::int32_t DN = 0;
};
struct PressureImplosionProtection {
    QString PressureModel;
    QString ProtectionType;
    QString BlendCategory;
    QString TemperatureClass;
    std::int32_t MinAmbientTemperature = 0;
    std::int32_t MaxAmbientTemperature = 0;
};
struct PressureModels_Permeators {
    QString PressureModel;
    QString PermeatorModel;
    std::int32_t Configuration = 0;
};
struct PressureStaticLimits {
    QString PressureModel;
    float MaxRangeLimit = 0;
    float MaxStaticPressure = 0;
};
struct PressureDiscreteSettings {
    QString PressureModel;
    std::int32_t NumOfSettings = 0;
    bool NO1 = false;
    bool NC1 = false;
    bool NO2 = false;
    bool NC2 = false;
};
struct PressureLCD {
    QString PressureModel;
    QString IndicatorType;
    std::int32_t MinAmbientTemperature = 0;
    std::int32_t MaxAmbientTemperature = 0;
};
struct PressureOutputSignals {
    QString PressureModel;
    QString Signal;
    QString Type;
};
struct PressureThreads {
    QString PressureModel;
    QString Thread;
};

// One pressure-transmitter model considered for one measuring point, with an optional seal.
// The creator fills the requirements, data, scale, remote-diaphragm mode and the seal's texts;
// the getters compose the own texts once (rows read through its catalogue) and join the stored
// seal texts at every call. Conversion errors of the criteria leave the getters.
class CPressure {
public:
    // The catalogues the rule rows and the producers' names are read from; both must outlive
    // the object.
    CPressure(CPressureBase& catalogue, CPermeatorBase& sealCatalogue);
    ~CPressure();
    CPressure(const CPressure&) = delete;
    CPressure& operator=(const CPressure&) = delete;

    void LoadOrderingCodes(QString key);
    void LoadSpecTemplates(QString key);
    void GetOrderingCode();
    void GetSpecDescription();
    bool BuildOrderingCode();
    void SortOrderingCodes();
    bool CheckCodeCriterion(QString name, QString value) const;
    bool BuildSpecDescription();
    void SortSpecTemplates();
    // The transmitter's row, then the seal's row when a seal is attached; always true.
    bool GetSpecText(QString tag, FormattedSpecRecord& first, FormattedSpecRecord& second,
                     std::int32_t& count);
    QString GetPositionDesignation(QString tag) const;
    // "<S>" completion: the scale by pressure type.
    QString ScaleText() const;

    CPressureBase& Catalogue;
    CPermeatorBase& SealCatalogue;
    std::unique_ptr<PressureInputData> Input = std::make_unique<PressureInputData>();
    std::unique_ptr<PressureTechData> TechData = std::make_unique<PressureTechData>();
    std::vector<PressureFlanges> Flanges;
    std::vector<PressureImplosionProtection> ImplosionProtection;
    std::vector<PressureModels_Permeators> Permeators;
    std::vector<PressureStaticLimits> StaticLimits;
    PressureOrderingCodesList OrderingCodes;
    PressureSpecTemplatesList SpecTemplates;
    std::vector<::AdoptedCodes> AdoptedCodes;
    std::vector<PressureDiscreteSettings> DiscreteSettings;
    std::vector<PressureLCD> LCD;
    std::vector<PressureOutputSignals> OutputSignals;
    std::vector<PressureThreads> Threads;
    std::unique_ptr<CPERMEATOR> Permeator;
    QString PermeatorModel; // a seal is attached exactly when this is not empty
    float ScaleMin = 0;
    float ScaleMax = 0;
    QString FullCode;
    QString FullComment;
    QString FullDescription;
    QString OwnCode;
    QString OwnComment;
    QString OwnDescription;
    QString PermeatorProducer;
    QString PermeatorCode;
    QString PermeatorComment;
    QString PermeatorDescription;
    std::int32_t RemoteDiaphragm = 0; // 0 none; 1 or 2 fitted
};
