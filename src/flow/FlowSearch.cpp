/*
 * Searches the catalogue's flow-meter models against one measuring point, and fills the
 * catalogue's buffers ahead of such searches. SearchFlowMeters checks the input, opens one read
 * transaction, then for each tree record builds a fresh CFlowMeter, hands it the input, loads its
 * data from the buffer or the database, and files it under fits or rejections by the result of
 * Check. KeepFit turns a passing meter into a result row and moves the meter into it.
 * BufferFlowModels loads every model once, then every transducer those models name, and places
 * them with their ordering-code rule rows in the catalogue.
 */
#include "flow/FlowSearch.h"
#include "catalogue/FlowCatalogue.h"
#include "flow/FlowMeter.h"
#include "flow/FlowTransducer.h"

#include <set>

namespace {

// Every text is read before the final move, because once the meter is moved into the fit this
// pointer is null; the code explanation is discarded.
FlowSearchFit KeepFit(std::unique_ptr<CFlowMeter> meter) {
    FlowSearchFit fit;
    fit.FullName = meter->GetFullName();
    QString explanation;
    meter->GetOrderingCode(fit.OrderingCode, explanation);
    fit.Model = meter->GetModelName();
    fit.Method = meter->GetMethod();
    fit.DN = meter->ChosenDN;
    meter->RoundScale(meter->Input.MaxFlow, fit.ScaleMin, fit.ScaleMax);
    fit.PressureLoss = meter->PressureLoss;
    fit.Transducer = meter->TransducerName;
    fit.Meter = std::move(meter);
    return fit;
}

} // namespace

FlowSearchResult SearchFlowMeters(CFlowBase& catalogue, const FlowInputData& input) {
    // Runs before the transaction opens, so unusable requirements raise before anything is read.
    RefuseUnusableInput(input);
    // Every read of the run sees one state of the file, and SQLite locks it once.
    ::catalogue::ReadTransaction reads(catalogue.DatabaseConnection());
    FlowSearchResult result;
    std::vector<FTreeRecord> models;
    catalogue.GetTreeRecords(models);
    const bool buffered = catalogue.IsBuffered();
    for (const FTreeRecord& model : models) {
        // A new meter per model, so no state from an earlier model's check carries into this one.
        auto meter = std::make_unique<CFlowMeter>(catalogue);
        meter->SetInputData(input);
        if (buffered)
            meter->LoadBufferedTechData(model.Model, true);
        else
            meter->LoadTechData(model.Model);
        // A failing meter stays owned here just long enough to give its method and failed step to
        // the rejection.
        if (meter->Check())
            result.Fits.push_back(KeepFit(std::move(meter)));
        else
            result.Rejected.push_back({model.Model, meter->GetMethod(), meter->FailedCheck});
    }
    return result;
}

void BufferFlowModels(CFlowBase& catalogue) {
    ::catalogue::ReadTransaction reads(catalogue.DatabaseConnection());
    std::vector<FTreeRecord> models;
    catalogue.GetTreeRecords(models);
    // The set drops duplicate names, so a transducer shared by several models is loaded and
    // buffered once.
    std::set<QString> transducers;
    for (const FTreeRecord& model : models) {
        auto meter = std::make_unique<CFlowMeter>(catalogue);
        meter->LoadTechData(model.Model);
        for (const auto& row : meter->Rows.FlowTransducers)
            transducers.insert(row.FlowTransducer);
        // Reads the meter's key before the next line moves the meter away.
        catalogue.BufferRuleRows(meter->TechData.FlowOCKey, CFlowBase::MeterOrderingCodes);
        catalogue.PlaceBufferedMeter(std::move(meter));
    }
    for (const QString& name : transducers) {
        auto transducer = std::make_unique<CFlowTransducer>(catalogue);
        transducer->LoadTechData(name);
        catalogue.BufferRuleRows(transducer->TechData.FlowTransducerOC,
                                 CFlowBase::TransducerOrderingCodes);
        catalogue.PlaceBufferedTransducer(std::move(transducer));
    }
}
