#pragma once

#include "catalogue/FlowBufferedModels.h"
#include "flow/Flow.h"
#include "flow/FlowTransducer.h"

#include <QString>
#include <memory>

class CFlowBase;

// One flow-meter model under test, with its 29 catalogue row lists and its transducer.
class CFlowMeter : public CFlow, public catalogue::BufferedFlowMeter {
public:
    // The catalogue the loaders read; null reads the process-wide FlowBase at load time.
    explicit CFlowMeter(CFlowBase* catalogue = nullptr);
    ~CFlowMeter() override;

    // Each loader fills TechData and the lists, then takes BaseAccuracy for the required medium
    // ("жидкость", "газ", "пар"); any other medium leaves it as it was.
    void LoadTechData(QString name) override;
    void LoadBufferedTechData(QString name, bool flag) override;
    void LoadTechDataFromDataBuffer(QString name,
                                    const catalogue::FlowDataBuffer& buffer) override;

    QString GetModelName() const override { return TechData.FlowModel; }
    const FlowTechData& BufferedTechData() const override { return TechData; }
    const FlowMeterRows& BufferedRows() const override { return Rows; }

    FlowMeterRows Rows;
    std::unique_ptr<CFlowTransducer> Transducer;

private:
    CFlowBase& Catalogue() const;
    void TakeBaseAccuracy();

    CFlowBase* catalogue_;
};
