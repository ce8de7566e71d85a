#pragma once

#include "catalogue/Records.h"
#include "composition/CodeComposition.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class CPermeatorBase;

// The requirements a diaphragm seal evaluates.
struct PermeatorInputData {
    float MinProcessTemperature = 0; // °C
    float MaxProcessTemperature = 0; // °C
    std::int32_t Configuration = 0;
    bool Vacuum = false;
    QString MountingType;
    QString ProcessConnection;
    QString Aggressiveness;
    QString InstrumentModel; // the transmitter or level meter the seal completes
};

// A seal model's catalogue data; its name keys the rule tables.
struct PermeatorTechData {
    QString PermeatorModel;
    QString Producer;
};

// Child-table rows of "Permeators".
struct PermeatorFlanges {
    QString PermeatorModel;
    QString SurfaceType;
    QString SurfaceName;
    float PN = 0;
    std::int32_t DN = 0;
};
struct PermeatorCapillaryLengths {
    QString PermeatorModel;
    float CapillaryLength = 0;
};
struct PermeatorFillers {
    QString PermeatorModel;
    QString Filler;
    std::int32_t MinProcessTemperature = 0;
    std::int32_t MaxProcessTemperature = 0;
    float Density = 0;
};
struct PermeatorSpans {
    QString PermeatorModel;
    std::int32_t DN = 0;
    float MinSpan = 0;
    float MaxSpan = 0;
};

// One diaphragm-seal model attached to a pressure transmitter or a level meter. Composes its
// ordering code, comment and description from its rule rows, read through its catalogue once.
// Conversion errors of its criteria leave the getters; its texts then stay empty and the next
// getter builds again.
class CPERMEATOR {
public:
    // The catalogue the rule rows are read from; it must outlive the object.
    explicit CPERMEATOR(CPermeatorBase& catalogue);
    ~CPERMEATOR();
    CPERMEATOR(const CPERMEATOR&) = delete;
    CPERMEATOR& operator=(const CPERMEATOR&) = delete;

    void LoadOrderingCodes(QString key);
    void LoadSpecTemplates(QString key);
    // Build once, then hand out; true also when nothing was accepted.
    bool GetOrderingCode(QString& code, QString& comment);
    bool GetSpecDescription(QString& description);
    bool BuildOrderingCode();
    void SortOrderingCodes();
    bool CheckCodeCriterion(QString name, QString value) const;
    bool BuildSpecDescription();
    void SortSpecTemplates();
    // "<S>" completion: the capillary length with two decimals.
    QString ReplacePlaceholder(const QString& text) const;

    CPermeatorBase& Catalogue;
    std::unique_ptr<PermeatorInputData> Input = std::make_unique<PermeatorInputData>();
    std::unique_ptr<PermeatorTechData> TechData = std::make_unique<PermeatorTechData>();
    std::vector<PermeatorFlanges> Flanges;
    std::vector<PermeatorCapillaryLengths> CapillaryLengths;
    std::vector<PermeatorFillers> Fillers;
    std::vector<PermeatorSpans> Spans;
    PermeatorOrderingCodesList OrderingCodes;
    PermeatorSpecTemplatesList SpecTemplates;
    std::vector<PermeatorAdoptedCodes> AdoptedCodes;
    QString Code;
    QString Comment;
    QString Description;
    float NominalPressure = 0;
    std::int32_t DN = 0;
    float CapillaryLength = 0;
    QString SealingSurface;
};
