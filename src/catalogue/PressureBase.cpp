/*
 * Reads the pressure-transmitter catalogue through the shared catalogue read helpers: rule rows by
 * model name, producers, and the model tree. Each method passes the one connection with the
 * pressure table and column names; the rule and producer reads return true once the helper
 * returns. The buffer of models is only emptied here, FreeBuffer resetting models and flag
 * together.
 */
#include "catalogue/PressureBase.h"
#include "catalogue/CatalogueReads.h"

// Starts null; nothing in this file sets it.
CPressureBase* PressureBase = nullptr;

namespace {
// Shared by the producer list and the full-name lookup.
const QString kProducers = QStringLiteral("PressureProducers");
} // namespace

CPressureBase::CPressureBase(const catalogue::ConnectionSettingsSource& source)
    : Connection(source) {}
CPressureBase::CPressureBase(const catalogue::ConnectionSettings& settings) : Connection(settings) {}
CPressureBase::~CPressureBase() = default;

bool CPressureBase::LoadOrderingCodes(QString key, PressureOrderingCodesList& list) {
    // The ordering-code table is keyed by ModelName while the template table below uses
    // PressureModelName; each read must pass its own column.
    catalogue::ReadOrderingCodes(Connection, QStringLiteral("PressureModels__OrderingCodes"),
                                 QStringLiteral("ModelName"), key, list);
    return true;
}

bool CPressureBase::LoadSpecTemplates(QString key, PressureSpecTemplatesList& list) {
    // The ConstRecord column is read into the member of the same name through the pointer to
    // member.
    catalogue::ReadSpecTemplates(Connection, QStringLiteral("PressureModels__SpecTemplates"),
                                 QStringLiteral("PressureModelName"), key,
                                 QStringLiteral("ConstRecord"), &PressureSpecTemplates::ConstRecord,
                                 list);
    return true;
}

bool CPressureBase::GetProducers(platform::StringList& list) {
    catalogue::ReadProducers(Connection, kProducers, list);
    return true;
}

QString CPressureBase::GetProducerFullName(QString producer) {
    return catalogue::ReadProducerFullName(Connection, kProducers, producer);
}

void CPressureBase::GetTreeRecords(std::vector<PTreeRecord>& list) {
    catalogue::ReadTreeRecords(Connection, QStringLiteral("PressureModels"),
                               QStringLiteral("ModelName"), QStringLiteral("PressureSeries"), list);
}

// Static: it only reorders the given records through the shared tree sort and needs no connection.
void CPressureBase::SortTreeRecords(std::vector<PTreeRecord>& list) {
    catalogue::SortTree(list);
}

// Models and flag are reset together, so IsBuffered reports false until models are buffered again.
void CPressureBase::FreeBuffer() {
    BufferedModels.clear();
    Buffered = false;
}
