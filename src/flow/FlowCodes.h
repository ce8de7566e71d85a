#pragma once

#include "catalogue/Records.h"
#include "composition/CodeComposition.h"

#include <QString>
#include <cstdint>
#include <vector>

class CFlowBase;

// The ordering-code part shared by the flow meter and its transducer: the rule rows of the
// model's key, the positions adopted so far and the composition over them. Each class decides
// its own criteria.
class CFlowCodes {
public:
    // The catalogue the rows come from; it must outlive the object.
    explicit CFlowCodes(CFlowBase& catalogue) : catalogue_(catalogue) {}
    virtual ~CFlowCodes() = default;
    CFlowCodes(const CFlowCodes&) = delete;
    CFlowCodes& operator=(const CFlowCodes&) = delete;

    // Whether one criterion of a rule row holds for this object.
    virtual bool CheckCodeCriterion(QString name, QString value) = 0;

    // Kinds: 0 meter codes, 1 meter templates, 2 transducer codes, 3 transducer templates.
    void LoadOrderingCodes(const QString& key, std::uint8_t kind);
    void LoadSpecTemplates(const QString& key, std::uint8_t kind);
    static void SortOrderingCodes(FlowOrderingCodesList& rows);
    static void SortSpecTemplates(FlowSpecTemplatesList& rows);

    // Appends the values of Positions 1 to 24 (each with a blank) and their comments; every
    // accepted row joins AdoptedRows as it is accepted. A priority that is not a whole number
    // raises platform::EConvertError, as may the criteria; nothing is appended then.
    bool BuildOrderingCode(const QString& key, std::uint8_t kind, QString& code,
                           QString& explanation);
    // Appends the accepted texts of Positions 1 to 49, each followed by " \n", with the first
    // "<F>" of a text replaced by the scale ("0...1,25E3").
    bool BuildSpecDescription(const QString& key, std::uint8_t kind, QString& description,
                              float scaleMin, float scaleMax);

    FlowOrderingCodesList CodeRows;
    FlowSpecTemplatesList TemplateRows;
    std::vector<FlowAdoptedCodes> AdoptedRows;

protected:
    CFlowBase& Catalogue() const { return catalogue_; }

    CFlowBase& catalogue_;
};

// The scale as the templates print it.
QString ScaleText(float scaleMin, float scaleMax);
