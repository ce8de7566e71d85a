/*
 * Reads the temperature catalogue: sensors, thermowells and transducers with their child rows,
 * rule rows, producers and the catalogue tree. Models load from the database inside one read
 * transaction, or are copied from a DravBuffer into in-memory vectors with name indices for the
 * GetBuffered calls. While any RunCache lives, rule rows and producer full names are read once per
 * key and kept in KeptReads. The field comparisons read the sensor table's columns and declared
 * types, then compare the first row of each requested model.
 */
#include "catalogue/TemperatureBase.h"
#include "catalogue/CatalogueReads.h"
#include "catalogue/DravBuffer.h"
#include "catalogue/TemperatureTables.h"

#include <QHash>
#include <QSet>
#include <array>
#include <iterator>
#include <tuple>
#include <utility>

// Starts null; nothing in this file sets it.
CTemperatureBase* TemperatureBase = nullptr;

using catalogue::TableRead;

namespace {

// Table and column names shared by the tree, name, count and field reads below.
const QString kSensors = QStringLiteral("TemperatureSensors");
const QString kModelColumn = QStringLiteral("TemperatureSensorModel");
const QString kSeriesColumn = QStringLiteral("TemperatureSensorSeries");
const QString kProducers = QStringLiteral("Producers");

// The table and key column of one rule kind.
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
    // Only the member matching the column's kind is filled; the others keep their defaults, so a
    // comparison by kind ignores them.
    QString text;
    bool flag = false;
    std::int32_t integer = 0;
    float real = 0;
};

// NotCompared leaves every member at its default.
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

// Compares only the member the kind fills; NotCompared counts as equal, so such a column never
// differs.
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
    // Reached only for a value outside the enumeration, which then counts as equal.
    return true;
}

// The first row of each requested model, one value per column: a single read of the table.
QHash<QString, std::vector<FieldValue>> ReadModelFields(catalogue::Connection& connection,
                                                        const platform::StringList& models,
                                                        const QStringList& columns,
                                                        const std::vector<FieldKind>& kinds) {
    QHash<QString, std::vector<FieldValue>> rows;
    QSet<QString> wanted;
    // A set keeps the per-row membership test constant time instead of a scan of the model list.
    for (const QString& m : models)
        wanted.insert(m);
    // Column 0 is the model name, so the requested columns start at 1 in ReadField below.
    TableRead read = TableRead::All(connection, kSensors, QStringList{kModelColumn} + columns);
    while (read.Next()) {
        const QString model = read.Text(0);
        // Rows of unrequested models are skipped, as are later rows of a model already seen, so
        // each model keeps its first row.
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
        // Models without a row are skipped; when the first has none the reference stays default,
        // so a later model with empty text matches it while one with "A" differs.
        if (row == rows.constEnd())
            continue;
        const FieldValue& value = (*row)[column];
        if (i == 0)
            reference = value;
        else if (!SameField(reference, value, kind))
            return true;
    }
    // False when fewer than two models have rows or all of them agree.
    return false;
}

} // namespace

// Case and surrounding spaces are ignored: " integer" gives Integer, while "INT" or "VARCHAR(20)"
// gives NotCompared, since only the four exact names match.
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

// Rule rows by kind (the table's number halved) and key; full names by producer.
struct CTemperatureBase::KeptReads {
    // Three slots per array, one per pair of rule tables: kinds 0 and 1 use slot 0, 2 and 3 slot
    // 1, 4 and 5 slot 2.
    std::array<QHash<QString, TemperatureOrderingCodesList>, 3> Codes;
    std::array<QHash<QString, TemperatureSpecTemplatesList>, 3> Templates;
    QHash<QString, QString> ProducerFullNames;
};

CTemperatureBase::RunCache::RunCache(CTemperatureBase& catalogue) : catalogue_(catalogue) {
    // Only the outermost RunCache creates the kept reads; nested ones share them.
    if (catalogue_.KeepingRuns++ == 0)
        catalogue_.Kept = std::make_unique<KeptReads>();
}

CTemperatureBase::RunCache::~RunCache() {
    // The last RunCache to end drops everything kept, so later reads go to the database again.
    if (--catalogue_.KeepingRuns == 0)
        catalogue_.Kept.reset();
}

CTemperatureBase::CTemperatureBase(const catalogue::ConnectionSettingsSource& source)
    : Connection(source) {}
CTemperatureBase::CTemperatureBase(const catalogue::ConnectionSettings& settings)
    : Connection(settings) {}
CTemperatureBase::~CTemperatureBase() = default;

namespace {

// Appends copies of the buffer's rows filed under the name, keys emptied as a database load
// leaves them.
template <class R>
void CopyRows(const DravBuffer& buffer, const QString& name, std::vector<R>& list) {
    // No rows under the name appends nothing.
    const std::vector<std::size_t>* rows = buffer.RowsOf<R>(name);
    if (!rows)
        return;
    const std::vector<R>& all = buffer.List<R>();
    list.reserve(list.size() + rows->size());
    for (std::size_t i : *rows) {
        R r = all[i];
        // Only the copy loses its key; the buffer's row is left as it was.
        catalogue::TableOf<R>::Key(r).clear();
        list.push_back(std::move(r));
    }
}

// The buffer's record of the model, when it holds one.
template <class R> void CopyRecord(const DravBuffer& buffer, const QString& name, R& record) {
    // Only the first row under the name is taken; with none the record keeps what it had.
    if (const std::vector<std::size_t>* rows = buffer.RowsOf<R>(name))
        record = buffer.List<R>()[rows->front()];
}

// Copies a buffered model: its record, and every row appended to the list of its kind.
template <class M> void AppendModel(const M& from, M& to) {
    // The record is overwritten while each list is appended to, so rows already in the target stay
    // ahead of the buffered ones.
    to.TechData = from.TechData;
    auto source = from.Lists();
    auto target = to.Lists();
    // The index sequence expands into one insert per element of the Lists() tuple, source and
    // target matched by position.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (std::get<I>(target).insert(std::get<I>(target).end(), std::get<I>(source).begin(),
                                    std::get<I>(source).end()),
         ...);
    }(std::make_index_sequence<std::tuple_size_v<decltype(source)>>());
}

// Appends the rows kept under the key, read and kept first when there are none; without a keeping
// run, read as they are. A failed read appends the rows read before it and keeps nothing.
template <class List, class Read>
void AppendKept(QHash<QString, List>* kept, const QString& key, List& list, Read read) {
    // Without a keeping run the read goes straight into the caller's list.
    if (!kept) {
        read(list);
        return;
    }
    auto found = kept->constFind(key);
    if (found == kept->constEnd()) {
        // Read into a fresh list, so a failure leaves no entry for the key and the next call reads
        // again.
        List rows;
        try {
            read(rows);
        } catch (...) {
            // The partial rows still reach the caller before the error is rethrown.
            list.insert(list.end(), rows.begin(), rows.end());
            throw;
        }
        // Stored only after a complete read; later calls with the same key append copies without
        // reading.
        found = kept->insert(key, std::move(rows));
    }
    list.insert(list.end(), found->begin(), found->end());
}

template <class M>
const M* FindBuffered(const std::vector<M>& models, const QHash<QString, std::size_t>& index,
                      const QString& name) {
    const auto found = index.constFind(name);
    // Null when no buffered model has the name.
    return found == index.constEnd() ? nullptr : &models[*found];
}

template <class M, class NameOf>
QHash<QString, std::size_t> FirstOfEachName(const std::vector<M>& models, NameOf nameOf) {
    QHash<QString, std::size_t> index;
    index.reserve(static_cast<qsizetype>(models.size()));
    // For names A, B, A the index maps A to 0, since the earlier entry is inserted last.
    for (std::size_t i = models.size(); i-- > 0;)
        index.insert(nameOf(models[i]), i); // walked backwards, so the first of a name stays
    return index;
}

} // namespace

bool CTemperatureBase::LoadSensorModel(
    QString name, TemperatureSensorTechData& techData,
    std::vector<TemperatureSensor_DiscreteSettings>& discreteSettings,
    std::vector<TemperatureSensor_Flanges>& flanges, std::vector<TemperatureSensors_IP>& ip,
    std::vector<TemperatureSensors_CableLengths>& cableLengths,
    std::vector<TemperatureSensors_MountingLengths>& mountingLengths,
    std::vector<TemperatureSensors_TRMountingLengths>& trMountingLengths,
    std::vector<TemperatureSensors_TRConnectionCircuits>& trCircuits,
    std::vector<TemperatureSensors_TemperatureRanges>& ranges,
    std::vector<TemperatureSensors_Threads>& threads,
    std::vector<TemperatureSensors_ImplosionProtection>& exProtection,
    std::vector<TemperatureSensors_Thermowells>& thermowells,
    std::vector<TemperatureSensors_Transducers>& transducers) {
    // One read transaction spans the record read and every child-list read of this call.
    catalogue::ReadTransaction transaction(Connection);
    catalogue::ReadModel(Connection, name, techData);
    // The record is passed with the lists; each list the helper hands to the lambda is filled by a
    // read of rows filed under the model name.
    catalogue::TakeSensorRows(techData, discreteSettings, flanges, ip, cableLengths,
                              mountingLengths, trMountingLengths, trCircuits, ranges, threads,
                              exProtection, thermowells, transducers,
                              [&](auto& list) { catalogue::ReadRows(Connection, name, list); });
    return true;
}

bool CTemperatureBase::LoadSensorModel(QString name, SensorModelData& m) {
    // Spreads the model's list tuple into the long overload, so both forms fill the same members
    // in the same order.
    return std::apply([&](auto&... lists) { return LoadSensorModel(name, m.TechData, lists...); },
                      m.Lists());
}

bool CTemperatureBase::LoadThermowellModel(QString name, TemperatureThermowellTechData& techData,
                                           std::vector<TemperatureThermowell_Flanges>& flanges,
                                           std::vector<TemperatureThermowell_Lengths>& lengths,
                                           std::vector<TemperatureThermowell_Threads>& threads) {
    catalogue::ReadTransaction transaction(Connection);
    catalogue::ReadModel(Connection, name, techData);
    catalogue::TakeThermowellRows(techData, flanges, lengths, threads, [&](auto& list) {
        catalogue::ReadRows(Connection, name, list);
    });
    return true;
}

bool CTemperatureBase::LoadThermowellModel(QString name, ThermowellModelData& m) {
    return std::apply(
        [&](auto&... lists) { return LoadThermowellModel(name, m.TechData, lists...); },
        m.Lists());
}

bool CTemperatureBase::LoadTransducerModel(
    QString name, TemperatureTransducerTechData& techData,
    std::vector<TemperatureTransducer_DiscreteSettings>& discreteSettings,
    std::vector<TemperatureTransducer_ImplosionProtection>& exProtection,
    std::vector<TemperatureTransducer_IP>& ip,
    std::vector<TemperatureTransducer_TemperatureRanges>& ranges) {
    catalogue::ReadTransaction transaction(Connection);
    catalogue::ReadModel(Connection, name, techData);
    catalogue::TakeTransducerRows(techData, discreteSettings, exProtection, ip, ranges,
                                  [&](auto& list) { catalogue::ReadRows(Connection, name, list); });
    return true;
}

bool CTemperatureBase::LoadTransducerModel(QString name, TransducerModelData& m) {
    return std::apply(
        [&](auto&... lists) { return LoadTransducerModel(name, m.TechData, lists...); },
        m.Lists());
}

bool CTemperatureBase::CopySensorModelFromBuffer(const QString& name, SensorModelData& m,
                                                 const DravBuffer& buffer) const {
    // Fills the model from the buffer through the same row helper as loading, so both paths fill
    // the same lists.
    CopyRecord(buffer, name, m.TechData);
    std::apply(
        [&](auto&... lists) {
            catalogue::TakeSensorRows(m.TechData, lists...,
                                      [&](auto& list) { CopyRows(buffer, name, list); });
        },
        m.Lists());
    // True even when the buffer holds nothing under the name.
    return true;
}

bool CTemperatureBase::CopyThermowellModelFromBuffer(const QString& name, ThermowellModelData& m,
                                                     const DravBuffer& buffer) const {
    CopyRecord(buffer, name, m.TechData);
    std::apply(
        [&](auto&... lists) {
            catalogue::TakeThermowellRows(m.TechData, lists...,
                                          [&](auto& list) { CopyRows(buffer, name, list); });
        },
        m.Lists());
    return true;
}

bool CTemperatureBase::CopyTransducerModelFromBuffer(const QString& name, TransducerModelData& m,
                                                     const DravBuffer& buffer) const {
    CopyRecord(buffer, name, m.TechData);
    std::apply(
        [&](auto&... lists) {
            catalogue::TakeTransducerRows(m.TechData, lists...,
                                          [&](auto& list) { CopyRows(buffer, name, list); });
        },
        m.Lists());
    return true;
}

bool CTemperatureBase::BufferModels(catalogue::BufferingProgress* dialog, DravBuffer& buffer) {
    std::vector<SensorModelData> sensors;
    std::vector<ThermowellModelData> thermowells;
    std::vector<TransducerModelData> transducers;
    // Builds one model per buffered record in buffer order through the given copy method, stepping
    // the progress after each.
    auto place = [&](const auto& records, auto& models, auto copy) {
        models.reserve(records.size());
        for (const auto& record : records) {
            models.emplace_back();
            (this->*copy)(catalogue::TableOf<std::decay_t<decltype(record)>>::Key(record),
                          models.back(), buffer);
            StepProgress(dialog);
        }
    };
    place(buffer.List<TemperatureSensorTechData>(), sensors,
          &CTemperatureBase::CopySensorModelFromBuffer);
    place(buffer.List<TemperatureThermowellTechData>(), thermowells,
          &CTemperatureBase::CopyThermowellModelFromBuffer);
    place(buffer.List<TemperatureTransducerTechData>(), transducers,
          &CTemperatureBase::CopyTransducerModelFromBuffer);
    // No sensors leaves the earlier buffered state untouched and returns false, even when
    // thermowells or transducers were found.
    if (sensors.empty())
        return false;
    // The indices are built on the local vectors; moving a vector keeps its element positions, so
    // they stay valid after the move below.
    SensorIndex = FirstOfEachName(sensors, [](const SensorModelData& m) {
        return m.TechData.TemperatureSensorModel;
    });
    ThermowellIndex = FirstOfEachName(thermowells, [](const ThermowellModelData& m) {
        return m.TechData.ThermowellModel;
    });
    TransducerIndex = FirstOfEachName(transducers, [](const TransducerModelData& m) {
        return m.TechData.TemperatureTransducerModel;
    });
    BufferedSensors = std::move(sensors);
    BufferedThermowells = std::move(thermowells);
    BufferedTransducers = std::move(transducers);
    Buffered = true;
    return true;
}

void CTemperatureBase::StepProgress(catalogue::BufferingProgress* dialog) {
    // Without a dialog there is no progress to show.
    if (!dialog)
        return;
    // ObjectsDone counts across all three kinds, so the percentage runs over every buffered model
    // against the caller's ObjectsTotal.
    ++dialog->ObjectsDone;
    dialog->ShowObjects(catalogue::Percent(dialog->ObjectsDone, dialog->ObjectsTotal));
}

std::int32_t CTemperatureBase::GetBufferedSensorName(std::int32_t index, QString& name) const {
    // -1 for an index outside the buffered sensors; otherwise the name is set and the index
    // returned.
    if (index < 0 || static_cast<std::size_t>(index) >= BufferedSensors.size())
        return -1;
    name = BufferedSensors[static_cast<std::size_t>(index)].TechData.TemperatureSensorModel;
    return index;
}

bool CTemperatureBase::GetBufferedSensorModel(const QString& name, SensorModelData& m,
                                              bool) const {
    // A name not buffered leaves the model unchanged and still returns true.
    if (const SensorModelData* b = FindBuffered(BufferedSensors, SensorIndex, name))
        AppendModel(*b, m);
    return true;
}

bool CTemperatureBase::GetBufferedThermowellModel(const QString& name, ThermowellModelData& m,
                                                  bool) const {
    if (const ThermowellModelData* b = FindBuffered(BufferedThermowells, ThermowellIndex, name))
        AppendModel(*b, m);
    return true;
}

bool CTemperatureBase::GetBufferedTransducerModel(const QString& name, TransducerModelData& m,
                                                  bool) const {
    if (const TransducerModelData* b = FindBuffered(BufferedTransducers, TransducerIndex, name))
        AppendModel(*b, m);
    return true;
}

std::int32_t CTemperatureBase::GetSensorModelName(std::int32_t index, QString& name) {
    // -1 for a negative index, or when no row is found there, with name left untouched.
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
    // Ordering codes take even kinds only, 0, 2 or 4; an odd or out-of-range kind returns false
    // with the list untouched.
    if (kind >= std::size(kRuleTables) || kind % 2 != 0)
        return false;
    // Kind 4, for example, is kept in slot 2 and read from the transducer ordering-code table.
    AppendKept(Kept ? &Kept->Codes[kind / 2] : nullptr, key, list, [&](auto& rows) {
        catalogue::ReadOrderingCodes(Connection, QString::fromLatin1(kRuleTables[kind].table),
                                     QString::fromLatin1(kRuleTables[kind].keyColumn), key, rows);
    });
    return true;
}

bool CTemperatureBase::LoadSpecTemplates(QString key, std::uint8_t kind,
                                         TemperatureSpecTemplatesList& list) {
    // Templates take odd kinds only, 1, 3 or 5; kind 3 uses slot 1 and the thermowell template
    // table.
    if (kind >= std::size(kRuleTables) || kind % 2 != 1)
        return false;
    AppendKept(Kept ? &Kept->Templates[kind / 2] : nullptr, key, list, [&](auto& rows) {
        catalogue::ReadSpecTemplates(Connection, QString::fromLatin1(kRuleTables[kind].table),
                                     QString::fromLatin1(kRuleTables[kind].keyColumn), key,
                                     QStringLiteral("RecordValue"),
                                     &TemperatureSpecTemplates::RecordValue, rows);
    });
    return true;
}

bool CTemperatureBase::GetProducers(platform::StringList& list) {
    catalogue::ReadProducers(Connection, kProducers, list);
    return true;
}

QString CTemperatureBase::GetProducerFullName(const QString& producer) {
    // Without a keeping run every call reads the database.
    if (!Kept)
        return catalogue::ReadProducerFullName(Connection, kProducers, producer);
    auto found = Kept->ProducerFullNames.constFind(producer);
    // A producer is read once per run, and whatever the read returns is kept, an empty name
    // included.
    if (found == Kept->ProducerFullNames.constEnd())
        found = Kept->ProducerFullNames.insert(
            producer, catalogue::ReadProducerFullName(Connection, kProducers, producer));
    return *found;
}

void CTemperatureBase::GetTreeRecords(std::vector<TTreeRecord>& list) {
    catalogue::ReadTreeRecords(Connection, kSensors, kModelColumn, kSeriesColumn, list);
}

void CTemperatureBase::SortTreeRecords(std::vector<TTreeRecord>& list) {
    catalogue::SortTree(list);
}

void CTemperatureBase::FreeBuffer() {
    // The indices are cleared with the vectors, so no lookup can reach an emptied list.
    BufferedSensors.clear();
    BufferedThermowells.clear();
    BufferedTransducers.clear();
    SensorIndex.clear();
    ThermowellIndex.clear();
    TransducerIndex.clear();
    Buffered = false;
}

bool CTemperatureBase::GetSensorModelNames(platform::StringList& list) {
    // Every sensor row's name is appended, repeats included.
    TableRead read = TableRead::All(Connection, kSensors, {kModelColumn});
    while (read.Next())
        list.Add(read.Text(0));
    return true;
}

int CTemperatureBase::GetSeriesCount() {
    // The count is that of this list's entries after every sensor row's series has been added.
    platform::StringList series(true);
    TableRead read = TableRead::All(Connection, kSensors, {kSeriesColumn});
    while (read.Next())
        series.Add(read.Text(0));
    return series.Count();
}

int CTemperatureBase::CountModels() {
    // Sums the rows of the three model tables.
    return TableRead::CountRows(Connection, kSensors) +
           TableRead::CountRows(Connection, QStringLiteral("TemperatureThermowells")) +
           TableRead::CountRows(Connection, QStringLiteral("TemperatureTransducers"));
}

void CTemperatureBase::AppendFields(const platform::StringList& models,
                                    platform::StringList& fields, bool differing) {
    QStringList names;
    QStringList types;
    // Names and declared types come in the same order, so kinds[i] describes names[i].
    TableRead::Columns(Connection, kSensors, names, types);
    std::vector<FieldKind> kinds;
    kinds.reserve(static_cast<std::size_t>(types.size()));
    for (const QString& t : types)
        kinds.push_back(FieldKindOf(t));
    // One read of the table serves every column.
    const auto rows = ReadModelFields(Connection, models, names, kinds);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const auto column = static_cast<std::size_t>(i);
        // Columns whose differing result matches the flag are appended; with false, NotCompared
        // columns are included since they never differ.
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
    // Returns false before any read, even for a column the table lacks.
    if (kind == FieldKind::NotCompared)
        return false;
    // The column name comes from the caller: only a column the table has is read.
    QStringList names;
    QStringList types;
    TableRead::Columns(Connection, kSensors, names, types);
    // A name outside the table's columns raises a table error before it reaches a statement.
    if (!names.contains(field))
        catalogue::RaiseTableError(kSensors, QStringLiteral("no such column: %1").arg(field));
    // The caller's kind is used as given, not the column's declared type.
    const auto rows = ReadModelFields(Connection, models, {field}, {kind});
    return Differs(models, rows, 0, kind);
}
