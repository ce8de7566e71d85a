#pragma once

#include "catalogue/DataAccess.h"
#include "catalogue/Records.h"
#include "platform/StringList.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class CFlowMeter;
class CFlowTransducer;

// The flow catalogue: flow meters and their transducers.
class CFlowBase {
public:
    // Rule-table kind numbers: even for ordering codes, the odd one above for templates.
    enum : std::uint8_t {
        MeterOrderingCodes = 0,
        MeterSpecTemplates = 1,
        TransducerOrderingCodes = 2,
        TransducerSpecTemplates = 3,
    };

    // Over the settings current now, or over the given ones; nothing is opened until a read.
    CFlowBase();
    explicit CFlowBase(const catalogue::ConnectionSettings& settings);
    ~CFlowBase();
    CFlowBase(const CFlowBase&) = delete;
    CFlowBase& operator=(const CFlowBase&) = delete;

    bool LoadOrderingCodes(QString key, std::uint8_t kind, FlowOrderingCodesList& list);
    bool LoadSpecTemplates(QString key, std::uint8_t kind, FlowSpecTemplatesList& list);
    // A failed read is reported here, once, and never reaches the caller.
    bool GetProducers(platform::StringList& list);
    QString GetProducerFullName(const QString& producer);
    void GetTreeRecords(std::vector<FTreeRecord>& list);
    static void SortTreeRecords(std::vector<FTreeRecord>& list);
    bool IsBuffered() const { return Buffered; }
    void FreeBuffer();

private:
    catalogue::Connection Connection;
    std::vector<std::shared_ptr<CFlowMeter>> BufferedMeters;
    std::vector<std::shared_ptr<CFlowTransducer>> BufferedTransducers;
    bool Buffered = false;
};

extern CFlowBase* FlowBase;
