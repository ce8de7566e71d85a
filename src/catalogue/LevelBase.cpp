/*
 * Reads the level-meter catalogue through the shared catalogue read helpers, each method naming
 * the level tables and key columns and handing over the one connection. The rule and producer
 * reads return true once the helper returns, whatever it found. The buffer of level models is only
 * emptied here; FreeBuffer resets it and its flag together.
 */
#include "catalogue/LevelBase.h"
#include "catalogue/CatalogueReads.h"

// Starts null; nothing in this file sets it.
CLevelBase* LevelBase = nullptr;

namespace {
// The producer list and the full-name lookup read the same table, so it is named once.
const QString kProducers = QStringLiteral("LevelProducers");
} // namespace

CLevelBase::CLevelBase(const catalogue::ConnectionSettingsSource& source) : Connection(source) {}
CLevelBase::CLevelBase(const catalogue::ConnectionSettings& settings) : Connection(settings) {}
CLevelBase::~CLevelBase() = default;

bool CLevelBase::LoadOrderingCodes(QString key, LevelOrderingCodesList& list) {
    // The ordering-code table is keyed by LevelModelName; the result does not tell whether any row
    // matched the key.
    catalogue::ReadOrderingCodes(Connection, QStringLiteral("LevelModels__OrderingCodes"),
                                 QStringLiteral("LevelModelName"), key, list);
    return true;
}

bool CLevelBase::LoadSpecTemplates(QString key, LevelSpecTemplatesList& list) {
    // The template text comes from the ConstRecord column into the member of the same name, passed
    // as a pointer to member so one helper serves every record type.
    catalogue::ReadSpecTemplates(
        Connection, QStringLiteral("LevelModels__SpecTemplates"), QStringLiteral("LevelModelName"),
        key, QStringLiteral("ConstRecord"), &LevelSpecTemplates::ConstRecord, list);
    return true;
}

bool CLevelBase::GetProducers(platform::StringList& list) {
    catalogue::ReadProducers(Connection, kProducers, list);
    return true;
}

QString CLevelBase::GetProducerFullName(QString producer) {
    return catalogue::ReadProducerFullName(Connection, kProducers, producer);
}

void CLevelBase::GetTreeRecords(std::vector<LTreeRecord>& list) {
    catalogue::ReadTreeRecords(Connection, QStringLiteral("LevelModels"),
                               QStringLiteral("LevelModel"), QStringLiteral("LevelSeries"), list);
}

void CLevelBase::SortTreeRecords(std::vector<LTreeRecord>& list) {
    catalogue::SortTree(list);
}

// Models and flag are reset together, so IsBuffered reports false until models are buffered again.
void CLevelBase::FreeBuffer() {
    BufferedModels.clear();
    Buffered = false;
}
