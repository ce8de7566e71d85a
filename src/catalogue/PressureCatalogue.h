#pragma once

#include "catalogue/DataAccess.h"
#include "catalogue/Records.h"
#include "platform/core/StringList.h"

#include <QString>
#include <memory>
#include <vector>

class CPressure;

// The pressure-transmitter catalogue.
class CPressureBase {
public:
    // Following the settings of the source, or over the given ones; nothing is opened until a read.
    explicit CPressureBase(const catalogue::ConnectionSettingsSource& source);
    explicit CPressureBase(const catalogue::ConnectionSettings& settings);
    ~CPressureBase();
    CPressureBase(const CPressureBase&) = delete;
    CPressureBase& operator=(const CPressureBase&) = delete;

    bool LoadOrderingCodes(QString key, PressureOrderingCodesList& list);
    bool LoadSpecTemplates(QString key, PressureSpecTemplatesList& list);
    bool GetProducers(platform::StringList& list);
    QString GetProducerFullName(QString producer);
    void GetTreeRecords(std::vector<PTreeRecord>& list);
    static void SortTreeRecords(std::vector<PTreeRecord>& list);
    bool IsBuffered() const { return Buffered; }
    void FreeBuffer();
    // For a read transaction (catalogue::ReadTransaction) over the reads of one action.
    catalogue::Connection& DatabaseConnection() { return Connection; }

private:
    catalogue::Connection Connection;
    std::vector<std::shared_ptr<CPressure>> BufferedModels;
    bool Buffered = false;
};
