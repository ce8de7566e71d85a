/*
 * Reads the diaphragm-seal catalogue through the shared catalogue read helpers, naming the
 * Permeators tables keyed by PermeatorModel. Unlike the other quantity catalogues it offers no
 * producer list, tree or buffer, only rule rows and producer full names.
 */
#include "catalogue/PermeatorBase.h"
#include "catalogue/CatalogueReads.h"

CPermeatorBase* PermeatorBase = nullptr;

CPermeatorBase::CPermeatorBase(const catalogue::ConnectionSettingsSource& source)
    : Connection(source) {}
CPermeatorBase::CPermeatorBase(const catalogue::ConnectionSettings& settings) : Connection(settings) {}
CPermeatorBase::~CPermeatorBase() = default;

bool CPermeatorBase::LoadOrderingCodes(QString key, PermeatorOrderingCodesList& list) {
    catalogue::ReadOrderingCodes(Connection, QStringLiteral("Permeators__OrderingCodes"),
                                 QStringLiteral("PermeatorModel"), key, list);
    return true;
}

bool CPermeatorBase::LoadSpecTemplates(QString key, PermeatorSpecTemplatesList& list) {
    // Seal templates keep their text in ConstantValue rather than ConstRecord, so both the column
    // and the member differ from the level and pressure reads.
    catalogue::ReadSpecTemplates(
        Connection, QStringLiteral("Permeators__SpecTemplates"), QStringLiteral("PermeatorModel"),
        key, QStringLiteral("ConstantValue"), &PermeatorSpecTemplates::ConstantValue, list);
    return true;
}

QString CPermeatorBase::GetProducerFullName(QString producer) {
    return catalogue::ReadProducerFullName(Connection, QStringLiteral("PermeatorProducers"),
                                           producer);
}
