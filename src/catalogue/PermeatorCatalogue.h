#pragma once

#include "catalogue/DataAccess.h"
#include "catalogue/Records.h"

#include <QString>

// The diaphragm-seal catalogue.
class CPermeatorBase {
public:
    // Following the settings of the source, or over the given ones; nothing is opened until a read.
    explicit CPermeatorBase(const catalogue::ConnectionSettingsSource& source);
    explicit CPermeatorBase(const catalogue::ConnectionSettings& settings);
    ~CPermeatorBase();
    CPermeatorBase(const CPermeatorBase&) = delete;
    CPermeatorBase& operator=(const CPermeatorBase&) = delete;

    // Seals are keyed by their model name.
    bool LoadOrderingCodes(QString key, PermeatorOrderingCodesList& list);
    bool LoadSpecTemplates(QString key, PermeatorSpecTemplatesList& list);
    QString GetProducerFullName(QString producer);
    // For a read transaction (catalogue::ReadTransaction) over the reads of one action.
    catalogue::Connection& DatabaseConnection() { return Connection; }

private:
    catalogue::Connection Connection;
};
