#pragma once

#include "catalogue/DataAccess.h"
#include "catalogue/Records.h"
#include "platform/core/StringList.h"

#include <QString>
#include <memory>
#include <vector>

class CLEVEL;

// The level-meter catalogue.
class CLevelBase {
public:
    // Following the settings of the source, or over the given ones; nothing is opened until a read.
    explicit CLevelBase(const catalogue::ConnectionSettingsSource& source);
    explicit CLevelBase(const catalogue::ConnectionSettings& settings);
    ~CLevelBase();
    CLevelBase(const CLevelBase&) = delete;
    CLevelBase& operator=(const CLevelBase&) = delete;

    bool LoadOrderingCodes(QString key, LevelOrderingCodesList& list);
    bool LoadSpecTemplates(QString key, LevelSpecTemplatesList& list);
    bool GetProducers(platform::StringList& list);
    QString GetProducerFullName(QString producer);
    void GetTreeRecords(std::vector<LTreeRecord>& list);
    static void SortTreeRecords(std::vector<LTreeRecord>& list);
    bool IsBuffered() const { return Buffered; }
    void FreeBuffer();
    // For a read transaction (catalogue::ReadTransaction) over the reads of one action.
    catalogue::Connection& DatabaseConnection() { return Connection; }

private:
    catalogue::Connection Connection;
    std::vector<std::shared_ptr<CLEVEL>> BufferedModels;
    bool Buffered = false;
};
