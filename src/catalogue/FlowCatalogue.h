#pragma once

#include "catalogue/DataAccess.h"
#include "catalogue/FlowBufferedModels.h"
#include "catalogue/FlowDataBuffer.h"
#include "catalogue/FlowRecords.h"
#include "catalogue/Records.h"
#include "platform/core/StringList.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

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

    // Following the settings of the source, or over the given ones; nothing is opened until a read.
    explicit CFlowBase(const catalogue::ConnectionSettingsSource& source);
    explicit CFlowBase(const catalogue::ConnectionSettings& settings);
    ~CFlowBase();
    CFlowBase(const CFlowBase&) = delete;
    CFlowBase& operator=(const CFlowBase&) = delete;

    // One flow-meter model: its FlowModels row into `data` (left as it was when the catalogue
    // lacks the name) and its child-table rows appended to `rows`; the key field of each record
    // stays empty. A failure ends the load and passes on as EDatabaseError naming the table
    // (what was read before stays), except what the database reports while the open
    // FlowModels__KMinSpeedCompute is read, which only ends that table. Always true otherwise.
    bool LoadMeterModel(QString name, FlowTechData& data, FlowMeterRows& rows);
    // One flow transducer, likewise.
    bool LoadTransducerModel(QString name, FlowTransducerTechData& data, FlowTransducerRows& rows);

    // Copies of the first buffered object of exactly that name, found by key, key fields
    // included; no match writes nothing. The flags are accepted for the callers and change nothing. Always true.
    bool GetBufferedMeterModel(QString name, FlowTechData& data, FlowMeterRows& rows,
                               bool flag = false);
    bool GetBufferedTransducerModel(QString name, FlowTransducerTechData& data,
                                    FlowTransducerRows& rows, int flag = 0);
    // A meter model out of the data buffer's flow lists: the first FlowModels record of the name,
    // then every child record of the name with its key field left empty. Always true.
    bool CopyMeterModelFromBuffer(QString name, FlowTechData& data, FlowMeterRows& rows,
                                  const catalogue::FlowDataBuffer& buffer);
    // Places an object in the buffer, which owns it from then on, and marks the catalogue
    // buffered. The object is found by the name it has when placed.
    void PlaceBufferedMeter(std::unique_ptr<catalogue::BufferedFlowMeter> meter);
    void PlaceBufferedTransducer(std::unique_ptr<catalogue::BufferedFlowTransducer> transducer);
    // Reads the ordering-code rows of the key (kind MeterOrderingCodes or
    // TransducerOrderingCodes) and its template rows (the kind above) into the buffer, unless it
    // holds them already; false for another kind.
    bool BufferRuleRows(const QString& key, std::uint8_t codesKind);

    // A model's rule rows appended in table order: from the buffer when it holds the key, else
    // from the database.
    bool LoadOrderingCodes(QString key, std::uint8_t kind, FlowOrderingCodesList& list);
    bool LoadSpecTemplates(QString key, std::uint8_t kind, FlowSpecTemplatesList& list);
    // A failed read is reported here, once, and never reaches the caller.
    bool GetProducers(platform::StringList& list);
    QString GetProducerFullName(const QString& producer);
    void GetTreeRecords(std::vector<FTreeRecord>& list);
    static void SortTreeRecords(std::vector<FTreeRecord>& list);
    bool IsBuffered() const { return Buffered; }
    void FreeBuffer();
    // For a read transaction (catalogue::ReadTransaction) over a run of loads.
    catalogue::Connection& DatabaseConnection() { return Connection; }

private:
    // Buffered rows of one rule kind, by key.
    template <class List> using RowsByKey = std::unordered_map<QString, List>;

    catalogue::Connection Connection;
    std::vector<std::unique_ptr<catalogue::BufferedFlowMeter>> BufferedMeters;
    std::vector<std::unique_ptr<catalogue::BufferedFlowTransducer>> BufferedTransducers;
    // The first placed object of each name: a search finds each of its models without walking
    // the buffer.
    std::unordered_map<QString, const catalogue::BufferedFlowMeter*> MetersByName;
    std::unordered_map<QString, const catalogue::BufferedFlowTransducer*> TransducersByName;
    // Indexed by kind ÷ 2: meters, transducers.
    std::array<RowsByKey<FlowOrderingCodesList>, 2> BufferedCodes;
    std::array<RowsByKey<FlowSpecTemplatesList>, 2> BufferedTemplates;
    bool Buffered = false;
};
