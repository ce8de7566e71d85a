#pragma once

#include "catalogue/Records.h"
#include "composition/CodeComposition.h"
#include "composition/FormattedSpecRecord.h"
#include "ordering/Permeator.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class CLevelBase;
class CPermeatorBase;

// The requirements of one level measuring point. Levels and heights in m, pressures in kPa.
struct LevelInputData {
    QString LevelType;
    QString MediumType;
    QString Aggressiveness;
    QString SignalKind; // "аналоговый" or "дискретный"
    QString MountingType;
    QString ExProtection;
    QString LocalIndication; // "да" when an indicator is required
    QString ContactType1;
    QString ContactType2;
    QString SealingSurface1;
    QString SealingSurface2;
    QString ConnectionThread;
    QString OutputSignal;
    float MinLevel = 0;
    float MaxLevel = 0;
    float MaxProcessPressure = 0;
    float MinProcessTemperature = 0;
    float MaxProcessTemperature = 0;
    float Accuracy = 0; // %
    float MinAmbientTemperature = 0;
    float MaxAmbientTemperature = 0;
    float DielectricConstant = 0;
    float TankHeight = 0;
    float PN = 0;
    std::int32_t DN = 0;
    QString ConnectionType;
    QString SupplyVoltage;
    bool NoSpecialProperties = false; // "б/о"
    bool Viscous = false;
    bool Sticking = false;
    bool Crystallising = false;
    bool SolidInclusions = false;
};

// A level-meter model's catalogue data read by the composition.
struct LevelTechData {
    QString LevelModel;
    QString LevelSeries;
    QString LevelModelOCKey; // keys the model's rule rows
    QString Producer;
};

// Child-table rows of "LevelModels".
struct LevelFlanges {
    QString LevelModel;
    QString SurfaceType;
    QString SurfaceName;
    float PN = 0;
    std::int32_t DN = 0;
};
struct LevelRadarPressureLimits {
    QString LevelModel;
    std::int32_t MinProcessTemperature = 0;
    std::int32_t MaxProcessTemperature = 0;
    float MaxProcessPressure = 0;
};
struct LevelModels_ImplosionProtection {
    QString LevelModel;
    QString ProtectionType;
    QString BlendCategory;
    QString TemperatureClass;
    std::int32_t MinAmbientTemperature = 0;
    std::int32_t MaxAmbientTemperature = 0;
};
struct LevelModels_Permeators {
    QString LevelModel;
    QString PermeatorModel;
    std::int32_t Configuration = 0;
};
struct LevelModels_Threads {
    QString LevelModel;
    QString Thread;
};
struct LevelModels_OutputSignals {
    QString LevelModel;
    QString Signal;
    QString Type;
};
struct Level_Buoys {
    QString LevelModel;
    QString BuoyType;
    QString Material;
    std::int32_t Diameter = 0;
    float MinDensity = 0;
    float MaxProcessPressure = 0;
};

// Whole-number parts of a tank height as the ordering codes spell it: tens of metres counted in
// metres, the ordered metres above them (the ceiling) and the tenths.
struct TankHeightParts {
    std::int64_t Tens = 0;
    std::int64_t Units = 0;
    std::int64_t Tenths = 0;
};
// Read from the float's shortest decimal, so 23.4 m has 4 tenths. Zeros for a height that is
// not finite.
TankHeightParts SplitTankHeight(float height);

// One level-meter model considered for one measuring point, with an optional seal that it asks
// for its texts whenever it joins them. Rows are read through its catalogue once; conversion
// errors of the criteria leave the getters.
class CLEVEL {
public:
    // The catalogues the rule rows and the producers' names are read from; both must outlive
    // the object.
    CLEVEL(CLevelBase& catalogue, CPermeatorBase& sealCatalogue);
    ~CLEVEL();
    CLEVEL(const CLEVEL&) = delete;
    CLEVEL& operator=(const CLEVEL&) = delete;

    void LoadOrderingCodes(QString key);
    void LoadSpecTemplates(QString key);
    void GetOrderingCode();
    void GetSpecDescription();
    bool BuildOrderingCode();
    void SortOrderingCodes();
    bool CheckCodeCriterion(QString name, QString value) const;
    bool BuildSpecDescription();
    void SortSpecTemplates();
    // The meter's row, then the seal's row when a seal is attached; always true.
    bool GetSpecText(QString tag, FormattedSpecRecord& first, FormattedSpecRecord& second,
                     std::int32_t& count);
    QString GetPositionDesignation(QString tag) const;
    // "<S>" completion, picked by the text before the marker.
    QString ReplacePlaceholder(const QString& text) const;

    CLevelBase& Catalogue;
    CPermeatorBase& SealCatalogue;
    std::unique_ptr<LevelInputData> Input = std::make_unique<LevelInputData>();
    std::unique_ptr<LevelTechData> TechData = std::make_unique<LevelTechData>();
    std::vector<LevelFlanges> Flanges;
    std::vector<LevelRadarPressureLimits> RadarPressureLimits;
    std::vector<LevelModels_ImplosionProtection> ImplosionProtection;
    std::vector<LevelModels_Permeators> Permeators;
    std::vector<LevelModels_Threads> Threads;
    std::vector<LevelModels_OutputSignals> OutputSignals;
    std::vector<Level_Buoys> Buoys;
    LevelOrderingCodesList OrderingCodes;
    LevelSpecTemplatesList SpecTemplates;
    std::vector<LevelAdoptedCodes> AdoptedCodes;
    std::unique_ptr<CPERMEATOR> Permeator;
    QString PermeatorModel; // a seal is attached exactly when this is not empty
    QString FullCode;
    QString FullComment;
    QString FullDescription;
    QString OwnCode;
    QString OwnComment;
    QString OwnDescription;
    QString RemoteDiaphragm; // not empty when remote diaphragms are used
    QString PermeatorProducer;
    QString PermeatorCode;
    QString PermeatorComment;
    QString PermeatorDescription;
    float ScaleMax = 0;             // kPa
    float FillFluidPressure = 0;    // kPa, the fill fluid's column
    float DifferencePfPmax = 0;     // kPa
    float DifferenceP2Pf = 0;       // kPa
    float DifferencePfP1 = 0;       // kPa
    bool ThermalInsulator = false;
    std::int32_t SensorLength = 0;  // mm
    float MeasurementError = 0;     // %
};
