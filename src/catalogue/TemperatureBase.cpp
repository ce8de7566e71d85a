#include "catalogue/TemperatureBase.h"
#include "catalogue/CatalogueReads.h"

#include <QHash>
#include <QSet>
#include <iterator>

CTemperatureBase* TemperatureBase = nullptr;

using catalogue::TableRead;

namespace {

const QString kSensors = QStringLiteral("TemperatureSensors");
const QString kModelColumn = QStringLiteral("TemperatureSensorModel");
const QString kSeriesColumn = QStringLiteral("TemperatureSensorSeries");
const QString kProducers = QStringLiteral("Producers");

struct RuleTable {
    const char* table;
    const char* keyColumn;
};

// Indexed by kind number; the template tables' text column is "RecordValue".
constexpr RuleTable kRuleTables[] = {
    {"TemperatureSensors__OrderingCodes", "TemperatureOrderingCodeKey"},
    {"TemperatureSensors__SpecTemplates", "TemperatureSensorKey"},
    {"TemperatureThermowells__OrderingCodes", "ThermowelModelOrderingCodeKey"},
    {"TemperatureThermowells__SpecTemplates", "ThermowellKey"},
    {"TemperatureTransducers__OrderingCodes", "TemperatureTransducerModelOrderingCodeKey"},
    {"TemperatureTransducers__SpecTemplates", "TemperatureTransducerKey"},
};

// A column value of one model, kept in the form in which models are compared.
struct FieldValue {
    QString text;
    bool flag = false;
    std::int32_t integer = 0;
    float real = 0;
};

FieldValue ReadField(const TableRead& read, int column, FieldKind kind) {
    FieldValue v;
    switch (kind) {
    case FieldKind::Text:
        v.text = read.Text(column);
        break;
    case FieldKind::Flag:
        v.flag = read.Flag(column);
        break;
    case FieldKind::Integer:
        v.integer = read.Integer(column);
        break;
    case FieldKind::Float:
        v.real = read.Float(column);
        break;
    case FieldKind::NotCompared:
        break;
    }
    return v;
}

bool SameField(const FieldValue& a, const FieldValue& b, FieldKind kind) {
    switch (kind) {
    case FieldKind::Text:
        return a.text == b.text;
    case FieldKind::Flag:
        return a.flag == b.flag;
    case FieldKind::Integer:
        return a.integer == b.integer;
    case FieldKind::Float:
        return a.real == b.real;
    case FieldKind::NotCompared:
        return true;
    }
    return true;
}

// The first row of each requested model, one value per column: a single read of the table.
QHash<QString, std::vector<FieldValue>> ReadModelFields(catalogue::Connection& connection,
                                                        const platform::StringList& models,
                                                        const QStringList& columns,
                                                        const std::vector<FieldKind>& kinds) {
    QHash<QString, std::vector<FieldValue>> rows;
    QSet<QString> wanted;
    for (const QString& m : models)
        wanted.insert(m);
    TableRead read = TableRead::All(connection, kSensors, QStringList{kModelColumn} + columns);
    while (read.Next()) {
        const QString model = read.Text(0);
        if (!wanted.contains(model) || rows.contains(model))
            continue;
        std::vector<FieldValue> values;
        values.reserve(kinds.size());
        for (std::size_t i = 0; i < kinds.size(); ++i)
            values.push_back(ReadField(read, static_cast<int>(i) + 1, kinds[i]));
        rows.insert(model, std::move(values));
    }
    return rows;
}

// The first model's value is the reference, or the empty value when it has no row.
bool Differs(const platform::StringList& models,
             const QHash<QString, std::vector<FieldValue>>& rows, std::size_t column,
             FieldKind kind) {
    if (kind == FieldKind::NotCompared)
        return false;
    FieldValue reference;
    for (int i = 0; i < models.Count(); ++i) {
        const auto row = rows.constFind(models[i]);
        if (row == rows.constEnd())
            continue;
        const FieldValue& value = (*row)[column];
        if (i == 0)
            reference = value;
        else if (!SameField(reference, value, kind))
            return true;
    }
    return false;
}

} // namespace

FieldKind FieldKindOf(const QString& declaredType) {
    const QString type = declaredType.trimmed().toUpper();
    if (type == QLatin1String("TEXT"))
        return FieldKind::Text;
    if (type == QLatin1String("BOOLEAN"))
        return FieldKind::Flag;
    if (type == QLatin1String("INTEGER"))
        return FieldKind::Integer;
    if (type == QLatin1String("REAL"))
        return FieldKind::Float;
    return FieldKind::NotCompared;
}

CTemperatureBase::CTemperatureBase() = default;
CTemperatureBase::~CTemperatureBase() = default;

std::int32_t CTemperatureBase::GetSensorModelName(std::int32_t index, QString& name) {
    if (index < 0)
        return -1;
    TableRead read = TableRead::At(Connection, kSensors, {kModelColumn}, index);
    if (!read.Next())
        return -1;
    name = read.Text(0);
    return index;
}

bool CTemperatureBase::LoadOrderingCodes(QString key, std::uint8_t kind,
                                         TemperatureOrderingCodesList& list) {
    if (kind >= std::size(kRuleTables) || kind % 2 != 0)
        return false;
    catalogue::ReadOrderingCodes(Connection, QString::fromLatin1(kRuleTables[kind].table),
                                 QString::fromLatin1(kRuleTables[kind].keyColumn), key, list);
    return true;
}

bool CTemperatureBase::LoadSpecTemplates(QString key, std::uint8_t kind,
                                         TemperatureSpecTemplatesList& list) {
    if (kind >= std::size(kRuleTables) || kind % 2 != 1)
        return false;
    catalogue::ReadSpecTemplates(Connection, QString::fromLatin1(kRuleTables[kind].table),
                                 QString::fromLatin1(kRuleTables[kind].keyColumn), key,
                                 QStringLiteral("RecordValue"),
                                 &TemperatureSpecTemplates::RecordValue, list);
    return true;
}

bool CTemperatureBase::GetProducers(platform::StringList& list) {
    catalogue::ReadProducers(Connection, kProducers, list);
    return true;
}

QString CTemperatureBase::GetProducerFullName(const QString& producer) {
    return catalogue::ReadProducerFullName(Connection, kProducers, producer);
}

void CTemperatureBase::GetTreeRecords(std::vector<TTreeRecord>& list) {
    catalogue::ReadTreeRecords(Connection, kSensors, kModelColumn, kSeriesColumn, list);
}

void CTemperatureBase::SortTreeRecords(std::vector<TTreeRecord>& list) {
    catalogue::SortTree(list);
}

void CTemperatureBase::FreeBuffer() {
    BufferedSensors.clear();
    BufferedThermowells.clear();
    BufferedTransducers.clear();
    Buffered = false;
}

bool CTemperatureBase::GetSensorModelNames(platform::StringList& list) {
    TableRead read = TableRead::All(Connection, kSensors, {kModelColumn});
    while (read.Next())
        list.Add(read.Text(0));
    return true;
}

int CTemperatureBase::GetSeriesCount() {
    platform::StringList series(true);
    TableRead read = TableRead::All(Connection, kSensors, {kSeriesColumn});
    while (read.Next())
        series.Add(read.Text(0));
    return series.Count();
}

int CTemperatureBase::CountModels() {
    return TableRead::CountRows(Connection, kSensors) +
           TableRead::CountRows(Connection, QStringLiteral("TemperatureThermowells")) +
           TableRead::CountRows(Connection, QStringLiteral("TemperatureTransducers"));
}

void CTemperatureBase::AppendFields(const platform::StringList& models,
                                    platform::StringList& fields, bool differing) {
    QStringList names;
    QStringList types;
    TableRead::Columns(Connection, kSensors, names, types);
    std::vector<FieldKind> kinds;
    kinds.reserve(static_cast<std::size_t>(types.size()));
    for (const QString& t : types)
        kinds.push_back(FieldKindOf(t));
    const auto rows = ReadModelFields(Connection, models, names, kinds);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const auto column = static_cast<std::size_t>(i);
        if (Differs(models, rows, column, kinds[column]) == differing)
            fields.Add(names[i]);
    }
}

void CTemperatureBase::GetDifferingFields(const platform::StringList& models,
                                          platform::StringList& fields) {
    AppendFields(models, fields, true);
}

void CTemperatureBase::GetIdenticalFields(const platform::StringList& models,
                                          platform::StringList& fields) {
    AppendFields(models, fields, false);
}

bool CTemperatureBase::IsFieldDifferent(const platform::StringList& models, const QString& field,
                                        FieldKind kind) {
    if (kind == FieldKind::NotCompared)
        return false;
    // The column name comes from the caller: only a column the table has is read.
    QStringList names;
    QStringList types;
    TableRead::Columns(Connection, kSensors, names, types);
    if (!names.contains(field))
        catalogue::RaiseTableError(kSensors, QStringLiteral("no such column: %1").arg(field));
    const auto rows = ReadModelFields(Connection, models, {field}, {kind});
    return Differs(models, rows, 0, kind);
}
