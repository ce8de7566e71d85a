/*
 * Serves the flow catalogue's rule rows, producers and tree records from the database, with a
 * per-key buffer in front of the rule rows. A kind number selects a row of kRuleTables. Even kinds
 * are ordering codes and odd kinds are spec templates, and kind / 2 picks the meter (0) or
 * transducer (1) buffer. BufferRuleRows fills both buffers of a key from the database, and
 * LoadOrderingCodes and LoadSpecTemplates then answer from them before falling back to a query.
 * FreeBuffer empties every buffer and the placed objects.
 */
#include "catalogue/FlowBase.h"
#include "catalogue/CatalogueReads.h"
#include "platform/core/Messages.h"

#include <iterator>

// Stays null until the application creates the catalogue.
CFlowBase* FlowBase = nullptr;

namespace {

const QString kProducers = QStringLiteral("FlowProducers");

// The table a rule kind is read from and the column its key is matched against.
struct RuleTable {
    const char* table;
    const char* keyColumn;
};

// Indexed by kind number; the template tables' text column is "Record".
constexpr RuleTable kRuleTables[] = {
    {"FlowModels__OrderingCodes", "FlowOCKey"},
    {"FlowModels__SpecTemplates", "FlowOCKey"},
    {"FlowTransducers__OrderingCodes", "FlowTransducerOCKey"},
    {"FlowTransducers__SpecTemplates", "FlowTransducerOCKey"},
};

} // namespace

CFlowBase::CFlowBase(const catalogue::ConnectionSettingsSource& source) : Connection(source) {}
CFlowBase::CFlowBase(const catalogue::ConnectionSettings& settings) : Connection(settings) {}
CFlowBase::~CFlowBase() = default;

bool CFlowBase::LoadOrderingCodes(QString key, std::uint8_t kind, FlowOrderingCodesList& list) {
    // Only in-range even kinds are accepted: kind 2 reads FlowTransducers__OrderingCodes into slot
    // 1 of BufferedCodes.
    if (kind >= std::size(kRuleTables) || kind % 2 != 0)
        return false;
    const auto& buffered = BufferedCodes[kind / 2];
    // A buffered key is answered by appending a copy of its rows, without touching the database.
    if (const auto it = buffered.find(key); it != buffered.end()) {
        list.insert(list.end(), it->second.begin(), it->second.end());
        return true;
    }
    catalogue::ReadOrderingCodes(Connection, QString::fromLatin1(kRuleTables[kind].table),
                                 QString::fromLatin1(kRuleTables[kind].keyColumn), key, list);
    return true;
}

bool CFlowBase::LoadSpecTemplates(QString key, std::uint8_t kind, FlowSpecTemplatesList& list) {
    // Only in-range odd kinds are accepted: kind 3 uses slot 1 of BufferedTemplates.
    if (kind >= std::size(kRuleTables) || kind % 2 != 1)
        return false;
    const auto& buffered = BufferedTemplates[kind / 2];
    if (const auto it = buffered.find(key); it != buffered.end()) {
        list.insert(list.end(), it->second.begin(), it->second.end());
        return true;
    }
    catalogue::ReadSpecTemplates(Connection, QString::fromLatin1(kRuleTables[kind].table),
                                 QString::fromLatin1(kRuleTables[kind].keyColumn), key,
                                 QStringLiteral("Record"), &FlowSpecTemplates::Record, list);
    return true;
}

bool CFlowBase::BufferRuleRows(const QString& key, std::uint8_t codesKind) {
    if (codesKind >= std::size(kRuleTables) || codesKind % 2 != 0)
        return false;
    auto& codes = BufferedCodes[codesKind / 2];
    auto& templates = BufferedTemplates[codesKind / 2];
    // Returns only when both maps hold the key; if just one does, the reads below run and
    // try_emplace keeps that existing entry.
    if (codes.contains(key) && templates.contains(key))
        return true;
    // Read before either is kept: a failed read leaves the key to the database.
    FlowOrderingCodesList codeRows;
    FlowSpecTemplatesList templateRows;
    // Both lists are read before either map changes, so a throw leaves the key unbuffered. The
    // return values need no check, since codesKind is even and in range, which makes codesKind + 1
    // at most 3.
    LoadOrderingCodes(key, codesKind, codeRows);
    LoadSpecTemplates(key, static_cast<std::uint8_t>(codesKind + 1), templateRows);
    // try_emplace leaves any entry already stored under the key as it is.
    codes.try_emplace(key, std::move(codeRows));
    templates.try_emplace(key, std::move(templateRows));
    return true;
}

bool CFlowBase::GetProducers(platform::StringList& list) {
    try {
        // Any exception from the read is shown to the user and swallowed, so the result is true
        // either way.
        catalogue::ReadProducers(Connection, kProducers, list);
    } catch (...) {
        platform::ShowMessage(platform::ApplicationTitle(),
                              QStringLiteral("Возникла ошибка! Не удается выполнить запрос к БД"),
                              platform::MbOk);
    }
    return true;
}

QString CFlowBase::GetProducerFullName(const QString& producer) {
    return catalogue::ReadProducerFullName(Connection, kProducers, producer);
}

void CFlowBase::GetTreeRecords(std::vector<FTreeRecord>& list) {
    catalogue::ReadTreeRecords(Connection, QStringLiteral("FlowModels"),
                               QStringLiteral("FlowModel"), QStringLiteral("FlowSeries"), list);
}

void CFlowBase::SortTreeRecords(std::vector<FTreeRecord>& list) {
    catalogue::SortTree(list);
}

void CFlowBase::FreeBuffer() {
    // The name indexes hold raw pointers into the owning vectors, so they are emptied before those
    // vectors destroy the objects.
    MetersByName.clear();
    TransducersByName.clear();
    BufferedMeters.clear();
    BufferedTransducers.clear();
    for (auto& rows : BufferedCodes)
        rows.clear();
    for (auto& rows : BufferedTemplates)
        rows.clear();
    Buffered = false;
}
