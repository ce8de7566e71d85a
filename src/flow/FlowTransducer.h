#pragma once

#include "catalogue/FlowBufferedModels.h"
#include "catalogue/FlowRecords.h"
#include "flow/Flow.h"

#include <QString>

class CFlowBase;

// The secondary transducer of a sensor-only flow meter: its requirements, its catalogue row and
// its six row lists, all its own.
class CFlowTransducer : public catalogue::BufferedFlowTransducer {
public:
    // The catalogue the loaders read; null reads the process-wide FlowBase at load time.
    explicit CFlowTransducer(CFlowBase* catalogue = nullptr);
    ~CFlowTransducer() override;
    CFlowTransducer(const CFlowTransducer&) = delete;
    CFlowTransducer& operator=(const CFlowTransducer&) = delete;

    void SetInputData(const FlowInputData& input) { Input = input; }
    // Append to the lists; catalogue errors pass to the caller.
    void LoadTechData(QString name);
    void LoadBufferedTechData(QString name, int flag);

    QString GetTransducerName() const override { return TechData.FlowTransducer; }
    const FlowTransducerTechData& BufferedTechData() const override { return TechData; }
    const FlowTransducerRows& BufferedRows() const override { return Rows; }

    FlowInputData Input;
    FlowTransducerTechData TechData;
    FlowTransducerRows Rows;

private:
    CFlowBase& Catalogue() const;

    CFlowBase* catalogue_;
};
