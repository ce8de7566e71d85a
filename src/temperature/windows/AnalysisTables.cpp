/*
 * Reads eleven catalogue tables of temperature sensors and shows them through a chain of Qt
 * models. CatalogueTableModel maps the table's columns onto a fixed grid layout. CatalogueFilter,
 * a sort-filter proxy over it, keeps rows by model set, by a linked model and by per-column
 * values, and sorts by the stored cells. RowGroups turns the filter's rows into a tree grouped by
 * chosen columns. The filter's refilter and layout signals drive RowGroups' Begin/End pair, which
 * rebuilds the tree and moves persistent indexes. Each model holds references, so the table must
 * outlive its model and the model must outlive its filter.
 */
#include "temperature/windows/AnalysisTables.h"

#include "platform/core/Numbers.h"

#include <algorithm>
#include <numeric>
#include <string_view>

namespace temperature {

namespace {

using Kind = CatalogueTable::Kind;

// Views the cell's bytes without a copy, so text cells compare by raw UTF-8; the view is valid
// only while the table's storage stands.
std::string_view View(QByteArrayView bytes) {
    return {bytes.data(), std::size_t(bytes.size())};
}

using C = GridColumn;

// Layout i belongs to kAnalysisTables[i]. A column's Band indexes that layout's own Bands, and
// layouts 3, 4, 7, 9 and 10 have no Bands, so their columns keep -1.
std::array<GridLayout, 11> MakeLayouts() {
    std::array<GridLayout, 11> g;
    g[0].Bands = {"Общие сведения",
                  "Измеряемые среды",
                  "Агрессивность измеряемых сред",
                  "Количество",
                  "Конструктив",
                  "Взрывозащита",
                  "Тип присоединения",
                  "Выходные сигналы",
                  "Доп. питание",
                  "Индикатор",
                  "Свойства измеряемых сред",
                  "Температура окр. среды"};
    // Bands 0 to 11 here match the twelve band captions above. Each Field must equal a table
    // column name exactly, because a field the table lacks shows as empty cells.
    g[0].Columns = {{"Производитель", "Producer", 0},
                    {"Серия", "TemperatureSensorSeries", 0},
                    {"Модель", "TemperatureSensorModel", 0},
                    {"Метод измерения", "Method", 0},
                    {"Тип контроля", "ControlType", 0},
                    {"НСХ", "NSC", 0},
                    {"Жидкость", "Liquid", 1},
                    {"Газ", "Gas", 1},
                    {"Пар", "Vapour", 1},
                    {"Сыпучие среды", "Granulars", 1},
                    {"Поверхности тв. тел", "Solids", 1},
                    {"Нейтральная", "NonAggressive", 2},
                    {"Слабоагрессивная", "WeakAggressive", 2},
                    {"Агрессивная", "Aggressive", 2},
                    {"Зон измерения", "Zones", 3},
                    {"Элементов", "Sensors", 3},
                    {"Тип корпуса", "BodyType", 4},
                    {"Выводная часть", "OuputPart", 4},
                    {"Форма", "Form", 4},
                    {"Комплектация гильзой", "ProtectionSleeveIntegration", 4},
                    {"Конструктив с гильзой", "ProtectionSleeveConstruction", 4},
                    {"PN", "SensorPN", 4},
                    {"Обычное исполнение", "Unprotected", 5},
                    {"Вставное", "PlugInConnection", 6},
                    {"Флацевое", "FlangeConnection", 6},
                    {"Резьбовое", "ThreadConnection", 6},
                    {"Прижимное", "ClampingConnection", 6},
                    {"Приварное", "WeldedConnection", 6},
                    {"Панельное", "PanelConnection", 6},
                    {"Отсутствует", "NoSignal", 7},
                    {"Естественный", "NaturalSignal", 7},
                    {"4-20 мА", "4_20_mA_passive", 7},
                    {"4-20 мА + HART", "4_20_mA_passive_HART", 7},
                    {"RS-485", "RS485", 7},
                    {"Релейный СК", "DryContactRelay", 7},
                    {"Индуктивн. релейный", "InductiveRelay", 7},
                    {"Без доп. питания", "NoPowerSupply", 8},
                    {"= 24 В", "PowerSupply24VDC", 8},
                    {"~ 220 В", "PowerSupply220VAC", 8},
                    {"ЖКИ", "Indicator", 9},
                    {"Tmin окр. ср.", "MinAmbientTemperatureLCD", 9},
                    {"Tmax окр. ср.", "MaxAmbientTemperatureLCD", 9},
                    {"Без особых св-в", "PureMedium", 10},
                    {"С особыми св-вами", "NonPureMedium", 10},
                    {"Минимальная", "MinAmbientTemperature", 11},
                    {"Максимальная", "MaxAmbientTemperature", 11}};
    // Band 0 has an empty caption, so the model, tolerance-class and NSC columns stand under an
    // unnamed band.
    g[1].Bands = {"", "Диапазон измерения", "Базовая точность"};
    g[1].Columns = {
        {"Модель", "TemperatureModel", 0},      {"НСХ", "NSC", 0},
        {"Класс допуска", "ToleranceClass", 0}, {"Min", "MinTemperature", 1},
        {"Max", "MaxTemperature", 1},           {"Если нет класса допуска", "BaseAccuracy", 2}};
    g[2].Bands = {"", "Описание взрывозащиты", "Температeра окружающей среды"};
    g[2].Columns = {
        {"Модель", "TemperatureSensorModel", 0}, {"Вид", "ProtectionType", 1},
        {"Категория смеси", "BlendCategory", 1}, {"Температурный класс", "TemperatureClass", 1},
        {"Min", "MinAmbientTemperature", 2},     {"Max", "MaxAmbientTemperature", 2}};
    g[3].Columns = {{"Модель", "TemperatureSensorModel"}, {"Монтажная длина", "MountLength"}};
    g[4].Columns = {{"Модель", "TemperatureSensorModel"},
                    {"Длина удлинительных проводов", "CableLength"}};
    // Shared by grids 5 and 6, always in band 1, which is the second caption of grid 5's Bands.
    const std::vector<GridColumn> wiring = {{"Двухпроводная", "2_wire_connection", 1},
                                            {"Трёхпроводная", "3_wire_connection", 1},
                                            {"Четырёхпроводная", "4_wire_connection", 1}};
    g[5].Bands = {"", "Проводность схемы подключения"};
    g[5].Columns = {{"Модель", "TemperatureSensorModel", 0}, {"Количество ЧЭ", "NumOfElements", 0}};
    g[5].Columns.insert(g[5].Columns.end(), wiring.begin(), wiring.end());
    // Grid 6 reuses grid 5's captions, so its appended wiring columns fall under the same band 1.
    g[6].Bands = g[5].Bands;
    g[6].Columns = {{"Модель", "TemperatureSensorModel", 0}, {"Монтажная длина", "MountLength", 0}};
    g[6].Columns.insert(g[6].Columns.end(), wiring.begin(), wiring.end());
    // The four DN columns are hidden and set Band to -1 explicitly, because Hidden is the fourth
    // member.
    g[7].Columns = {{"Модель", "TemperatureSensorModel"},
                    {"Уплотнение", "SurfaceType"},
                    {"SurfaceName", "SurfaceName"},
                    {"PN", "PN"},
                    {"DN", "DN"},
                    {"DN20", "DN20", -1, true},
                    {"DN25", "DN25", -1, true},
                    {"DN40", "DN40", -1, true},
                    {"DN50", "DN50", -1, true}};
    g[8].Bands = {"Резьбовые присоединения"};
    g[8].Columns = {{"Модель", "TemperatureModel", 0}, {"Тип резьбы", "Thread", 0}};
    g[9].Columns = {{"Модель", "TemperatureSensorModel"},
                    {"Пылезащита", "DustProtection"},
                    {"Влагозащита", "WaterProtection"}};
    g[10].Columns = {{"Модель", "TemperatureSensorModel"},
                     {"Имя файла", "PictureFile"},
                     {"Комментарий", "Comment"}};
    return g;
}

} // namespace

// Entry i goes with layout i and with the table read into slot i. LinkField is the column
// MakeGridFilter uses as the key for model sets and links.
const std::array<AnalysisTableInfo, 11> kAnalysisTables = {{
    {"TemperatureSensors", "TemperatureSensorModel", ""},
    {"TemperatureSensors__TemperatureRanges", "TemperatureModel", "Диапазоны измерения"},
    {"TemperatureSensors__ImplosionProtection", "TemperatureSensorModel", "Исполнения"},
    {"TemperatureSensors__MountingLengths", "TemperatureSensorModel", "Монтажные длины"},
    {"TemperatureSensors__CableLengths", "TemperatureSensorModel", "Длины проводов"},
    {"TemperatureSensors__ThermoResistorsConnectionCircuits", "TemperatureSensorModel",
     "Проводность подключения"},
    {"TemperatureSensors__ThermoResistorsMountingLengths", "TemperatureSensorModel",
     "Монтажные длины терморезисторов"},
    {"TemperatureSensors__Flanges", "TemperatureSensorModel", "Фланцевые присоединения"},
    {"TemperatureSensors__Threads", "TemperatureModel", "Резьбовые присоединения"},
    {"TemperatureSensors__IP", "TemperatureSensorModel", "Пылевлагозащита"},
    {"Temperature__Pictures", "TemperatureSensorModel", "Рисунки"},
}};

// Built once on the first call, with thread-safe initialisation of the function-local static. grid
// must lie in 0 to 10, since std::array does not check the index.
const GridLayout& AnalysisGridLayout(int grid) {
    static const std::array<GridLayout, 11> layouts = MakeLayouts();
    return layouts[std::size_t(grid)];
}

// Names are passed in kAnalysisTables order, and the returned tables are moved into the array in
// that same order, so slot i is table i.
std::array<CatalogueTable, 11> ReadAnalysisTables(catalogue::Connection& connection) {
    QStringList names;
    for (const AnalysisTableInfo& info : kAnalysisTables)
        names << QString::fromLatin1(info.Table);
    std::vector<CatalogueTable> read = catalogue::ReadWholeTables(connection, names);
    std::array<CatalogueTable, 11> tables;
    std::move(read.begin(), read.end(), tables.begin());
    return tables;
}

// The key is the table column of the grid's link field. std::max turns a negative result for a
// missing field into column 0. The filter is owned by parent, not by the model.
CatalogueFilter* MakeGridFilter(CatalogueTableModel* model, int grid, QObject* parent) {
    auto* filter = new CatalogueFilter(parent);
    filter->setSourceModel(model);
    filter->SetKeyColumn(std::max(0, model->Table().ColumnOf(QString::fromLatin1(
                                         kAnalysisTables[std::size_t(grid)].LinkField))));
    return filter;
}

// Records the table column of each layout column's field; a negative entry makes Text and data
// return empty for that column.
CatalogueTableModel::CatalogueTableModel(const CatalogueTable& table, const GridLayout& layout,
                                         QObject* parent)
    : QAbstractTableModel(parent), table_(table), layout_(layout) {
    for (const GridColumn& column : layout.Columns)
        sourceColumns_.push_back(table.ColumnOf(column.Field));
}

// A flat table, so only the invalid root has rows, here as many as the table.
int CatalogueTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table_.RowCount();
}

int CatalogueTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(sourceColumns_.size());
}

// Returns empty for a negative column or a row out of range. Flag columns read "True" or "False"
// from the integer. Other cells are formatted by kind, and Null falls to the default case and
// stays empty.
QString CatalogueTableModel::Text(int row, int sourceColumn) const {
    if (sourceColumn < 0 || row < 0 || row >= table_.RowCount())
        return {};
    const CatalogueTable::Cell& cell = table_.At(row, sourceColumn);
    if (table_.IsFlag[std::size_t(sourceColumn)])
        return cell.integer ? QStringLiteral("True") : QStringLiteral("False");
    switch (cell.kind) {
    case Kind::Integer:
        return QString::number(cell.integer);
    case Kind::Real:
        return FloatToStr(cell.real);
    case Kind::Text:
        return QString::fromUtf8(table_.Utf8(cell));
    default:
        return {};
    }
}

// A flag column shows a check box instead of text, so DisplayRole is empty and CheckStateRole is
// Checked for a non-zero integer. EditRole gives a bool for flags and the stored value for every
// other cell.
QVariant CatalogueTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int source = SourceColumn(index.column());
    if (source < 0)
        return {};
    const bool flag = table_.IsFlag[std::size_t(source)];
    switch (role) {
    case Qt::DisplayRole:
        return flag ? QVariant() : QVariant(Text(index.row(), source));
    case Qt::CheckStateRole:
        return flag ? QVariant(table_.At(index.row(), source).integer ? Qt::Checked : Qt::Unchecked)
                    : QVariant();
    case Qt::EditRole:
        return flag ? QVariant(table_.At(index.row(), source).integer != 0)
                    : table_.Value(index.row(), source);
    default:
        return {};
    }
}

// Horizontal captions come from the layout; vertical headers and other roles fall back to the base
// class.
QVariant CatalogueTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < int(layout_.Columns.size()))
        return layout_.Columns[std::size_t(section)].Caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

// RefilterStarting goes out before the rows change, so RowGroups saves its persistent indexes
// while the old rows still stand. Refiltered goes out after, so it rebuilds from the new ones.
void CatalogueFilter::Refilter() {
    emit RefilterStarting();
    invalidateRowsFilter();
    emit Refiltered();
}

// A null pointer turns the model-set test off. A non-null empty set lets no row through, because
// modelsOn_ is true and no name is contained. Names are kept as UTF-8 bytes to match the stored
// cells without decoding.
void CatalogueFilter::SetModels(const QSet<QString>* models) {
    modelsOn_ = models != nullptr;
    models_.clear();
    if (models) {
        for (const QString& name : *models)
            models_.insert(name.toUtf8());
    }
    Refilter();
}

// When on is false the name is still stored but not consulted.
void CatalogueFilter::SetLink(bool on, const QString& model) {
    linked_ = on;
    link_ = model.toUtf8();
    Refilter();
}

// One value per grid column; a second call replaces it, and a null pointer removes it.
void CatalogueFilter::SetValueFilter(int column, const QString* value) {
    if (value)
        values_.insert(column, *value);
    else
        values_.remove(column);
    Refilter();
}

const CatalogueTableModel* CatalogueFilter::Source() const {
    return static_cast<const CatalogueTableModel*>(sourceModel());
}

// Maps the filter row to its table row and the grid column to its table column, then formats the
// cell.
QString CatalogueFilter::Text(int row, int column) const {
    return Source()->Text(mapToSource(index(row, column)).row(), Source()->SourceColumn(column));
}

// row is a table row, because the source model is flat. The key column is a table column, not a
// grid column, as MakeGridFilter sets it.
bool CatalogueFilter::filterAcceptsRow(int row, const QModelIndex&) const {
    const CatalogueTableModel* source = Source();
    if (modelsOn_ || linked_) {
        // Names are compared as stored, byte for byte, with no copy per row.
        const CatalogueTable& table = source->Table();
        const CatalogueTable::Cell& key = table.At(row, keyColumn_);
        QByteArray other;
        QByteArrayView name = table.Utf8(key);
        // A non-text key is formatted into other, which keeps the bytes alive for the view.
        // Example: integer 12 becomes the bytes "12".
        if (key.kind != Kind::Text) {
            other = source->Text(row, keyColumn_).toUtf8();
            name = other;
        }
        // fromRawData wraps the bytes for the set lookup without copying them.
        if (modelsOn_ && !models_.contains(QByteArray::fromRawData(name.data(), name.size())))
            return false;
        if (linked_ && name != QByteArrayView(link_))
            return false;
    }
    // Every value filter must match the shown text exactly; the first mismatch drops the row.
    for (auto it = values_.cbegin(); it != values_.cend(); ++it) {
        if (source->Text(row, source->SourceColumn(it.key())) != it.value())
            return false;
    }
    return true;
}

// Null cells sort last. A null a is never less, and a non-null a is less than a null b, so two
// nulls are equal. Example: integers 2 and 10 give 2 < 10, where text would put "10" first. A
// negative source column makes every row equal.
bool CatalogueFilter::RowLess(int tableRow, int otherTableRow, int column) const {
    const CatalogueTableModel* source = Source();
    const int sourceColumn = source->SourceColumn(column);
    if (sourceColumn < 0)
        return false;
    const CatalogueTable& table = source->Table();
    const CatalogueTable::Cell& a = table.At(tableRow, sourceColumn);
    const CatalogueTable::Cell& b = table.At(otherTableRow, sourceColumn);
    if (a.kind == Kind::Null)
        return false;
    if (b.kind == Kind::Null)
        return true;
    if (a.kind == Kind::Integer && b.kind == Kind::Integer)
        return a.integer < b.integer;
    // Integer against real compares both as double, for example 3 against 2.5 gives false.
    if (a.kind != Kind::Text && b.kind != Kind::Text)
        return (a.kind == Kind::Real ? a.real : double(a.integer)) <
               (b.kind == Kind::Real ? b.real : double(b.integer));
    if (a.kind == Kind::Text && b.kind == Kind::Text)
        return View(table.Utf8(a)) < View(table.Utf8(b)); // code point order
    // Text against a number falls back to comparing the shown texts.
    return source->Text(tableRow, sourceColumn) < source->Text(otherTableRow, sourceColumn);
}

// The proxy passes source indexes, so the rows are table rows; the column is taken from left.
bool CatalogueFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    return RowLess(left.row(), right.row(), left.column());
}

// The filter's refilter pair and its layout pair, which sorting emits, both bracket a Begin/End. A
// reset of the filter resets this model and rebuilds it instead.
RowGroups::RowGroups(CatalogueFilter* rows, QObject* parent)
    : QAbstractItemModel(parent), rows_(rows) {
    connect(rows, &CatalogueFilter::RefilterStarting, this, &RowGroups::Begin);
    connect(rows, &CatalogueFilter::Refiltered, this, &RowGroups::End);
    connect(rows, &QAbstractItemModel::layoutAboutToBeChanged, this, &RowGroups::Begin);
    connect(rows, &QAbstractItemModel::layoutChanged, this, &RowGroups::End);
    connect(rows, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(rows, &QAbstractItemModel::modelReset, this, [this] {
        Build();
        endResetModel();
    });
    Build();
}

// Bracketed so persistent indexes survive regrouping. A saved group whose path is now longer than
// the group levels, or whose values no longer match, becomes invalid.
void RowGroups::SetGroupColumns(const QList<int>& columns) {
    Begin();
    columns_ = columns;
    End();
}

// The filter changes its rows between the two calls: the places of the persistent indexes are
// taken while the old rows still stand and found again among the new ones.
void RowGroups::Begin() {
    // changing_ counts nested brackets, for instance layout signals arriving inside a refilter.
    // Only the outermost Begin saves the places, and only the matching last End restores them.
    if (changing_++ > 0)
        return;
    emit layoutAboutToBeChanged();
    saved_ = persistentIndexList();
    places_.clear();
    places_.reserve(std::size_t(saved_.size()));
    for (const QModelIndex& index : saved_)
        places_.push_back(PlaceOf(index));
}

// Rebuilds the tree, then maps each saved place to its new index; an index whose row or group is
// gone becomes invalid.
void RowGroups::End() {
    if (--changing_ > 0)
        return;
    Build();
    QModelIndexList now;
    now.reserve(saved_.size());
    for (const Place& place : places_)
        now.append(IndexOf(place));
    changePersistentIndexList(saved_, now);
    saved_.clear();
    places_.clear();
    emit layoutChanged();
}

// With no group columns nothing is built: rows stand flat at the top and rowPlace_ stays empty.
// Otherwise every filter row, 0 to flatCount_ - 1, is split from the top level.
void RowGroups::Build() {
    groups_.clear();
    top_.clear();
    rowPlace_.clear();
    flatCount_ = rows_->rowCount();
    if (columns_.isEmpty())
        return;
    rowPlace_.resize(std::size_t(flatCount_));
    std::vector<int> all(static_cast<std::size_t>(flatCount_));
    std::iota(all.begin(), all.end(), 0);
    Split(-1, all, 0);
}

// Groups rows by the shown text of this level's column in first-seen order. Example: texts A, B,
// A, C for rows 0 to 3 give A {0, 2}, B {1} and C {3}. The groups are then ordered by RowLess on
// their first rows.
void RowGroups::Split(int parent, const std::vector<int>& rows, int level) {
    const int column = columns_[level];
    const bool leaves = level + 1 == columns_.size();
    QHash<QString, int> byText;
    std::vector<int> made;
    std::vector<std::vector<int>> members;
    for (int row : rows) {
        const QString text = rows_->Text(row, column);
        auto found = byText.constFind(text);
        int k = found == byText.cend() ? -1 : *found;
        if (k < 0) {
            k = int(made.size());
            byText.insert(text, k);
            made.push_back(int(groups_.size()));
            // row is set after sorting; children are filled below, either by recursion or with
            // filter rows.
            groups_.push_back(Group{parent, 0, level, text, row, leaves, {}});
            members.emplace_back();
        }
        members[std::size_t(k)].push_back(row);
    }
    // The stable sort keeps first-seen order for groups whose cells compare equal. RowLess takes
    // table rows, so each first filter row is mapped through the filter.
    std::vector<std::size_t> order(made.size());
    std::iota(order.begin(), order.end(), 0);
    const auto tableRow = [this](int row) {
        return rows_->mapToSource(rows_->index(row, 0)).row();
    };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return rows_->RowLess(tableRow(groups_[std::size_t(made[a])].first),
                              tableRow(groups_[std::size_t(made[b])].first), column);
    });
    std::vector<int> sorted;
    // A group's row is its position among its siblings after sorting, so groups stand in ascending
    // order whatever the filter's sort order.
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int group = made[order[i]];
        groups_[std::size_t(group)].row = int(i);
        sorted.push_back(group);
    }
    (parent < 0 ? top_ : groups_[std::size_t(parent)].children) = sorted;
    // Inner levels recurse on each group's rows. The last level stores the rows, which are still
    // in filter order, and records where each one sits.
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        std::vector<int>& rowsOfGroup = members[order[i]];
        const auto group = std::size_t(sorted[i]);
        if (!leaves) {
            Split(int(group), rowsOfGroup, level + 1);
            continue;
        }
        for (std::size_t at = 0; at < rowsOfGroup.size(); ++at)
            rowPlace_[std::size_t(rowsOfGroup[at])] = {int(group), int(at)};
        groups_[group].children = std::move(rowsOfGroup);
    }
}

// internalId holds the parent group + 1, so 0 marks the top. A top index is a filter row only when
// nothing is grouped; under a leaf group the row indexes its children.
int RowGroups::FilterRow(const QModelIndex& index) const {
    if (!index.isValid())
        return -1;
    const int parent = int(index.internalId()) - 1;
    if (parent < 0)
        return columns_.isEmpty() ? index.row() : -1;
    const Group& group = groups_[std::size_t(parent)];
    return group.leaves ? group.children[std::size_t(index.row())] : -1;
}

// Any other valid index is a group, found among its parent's children.
int RowGroups::GroupOf(const QModelIndex& index) const {
    if (!index.isValid() || FilterRow(index) >= 0)
        return -1;
    return Children(int(index.internalId()) - 1)[std::size_t(index.row())];
}

bool RowGroups::IsGroup(const QModelIndex& index) const {
    return GroupOf(index) >= 0;
}

int RowGroups::TableRow(const QModelIndex& index) const {
    const int row = FilterRow(index);
    return row < 0 ? -1 : rows_->mapToSource(rows_->index(row, 0)).row();
}

// Under grouping the index's parent is the row's leaf group, with the row's position inside it as
// its row.
QModelIndex RowGroups::IndexOf(int filterRow, int column) const {
    if (filterRow < 0 || filterRow >= flatCount_)
        return {};
    if (columns_.isEmpty())
        return createIndex(filterRow, column, quintptr(0));
    const auto [group, at] = rowPlace_[std::size_t(filterRow)];
    return createIndex(at, column, quintptr(group + 1));
}

// groups_ is filled parent first, since Split pushes a group before recursing into it, so the list
// keeps parents before children.
QModelIndexList RowGroups::Groups() const {
    QModelIndexList result;
    for (const Group& group : groups_)
        result.append(createIndex(group.row, 0, quintptr(group.parent + 1)));
    return result;
}

// Rows are remembered by table row, which survives refiltering and sorting. Groups are remembered
// by their texts from the top, collected by walking up the parents.
RowGroups::Place RowGroups::PlaceOf(const QModelIndex& index) const {
    Place place;
    place.column = index.column();
    place.tableRow = TableRow(index);
    for (int group = GroupOf(index); group >= 0; group = groups_[std::size_t(group)].parent)
        place.path.prepend(groups_[std::size_t(group)].text);
    return place;
}

// A table row the filter now drops maps to row -1, which gives an invalid index.
QModelIndex RowGroups::IndexOf(const Place& place) const {
    if (place.tableRow >= 0)
        return IndexOf(rows_->mapFromSource(rows_->sourceModel()->index(place.tableRow, 0)).row(),
                       place.column);
    if (place.path.isEmpty() || place.path.size() > columns_.size())
        return {};
    int parent = -1;
    // Every level but the last holds groups, so a path no longer than the levels walks groups.
    for (const QString& text : place.path) {
        const std::vector<int>& children = Children(parent);
        const auto found = std::find_if(children.begin(), children.end(), [&](int group) {
            return groups_[std::size_t(group)].text == text;
        });
        if (found == children.end())
            return {};
        parent = *found;
    }
    const Group& group = groups_[std::size_t(parent)];
    return createIndex(group.row, place.column, quintptr(group.parent + 1));
}

// GroupOf returns -1 for the invalid root, so top-level indexes get id 0.
QModelIndex RowGroups::index(int row, int column, const QModelIndex& parent) const {
    if (!hasIndex(row, column, parent))
        return {};
    return createIndex(row, column, quintptr(GroupOf(parent) + 1));
}

// The parent index carries the group's row among its siblings and the id of its own parent.
QModelIndex RowGroups::parent(const QModelIndex& child) const {
    if (!child.isValid())
        return {};
    const int parent = int(child.internalId()) - 1;
    if (parent < 0)
        return {};
    const Group& group = groups_[std::size_t(parent)];
    return createIndex(group.row, 0, quintptr(group.parent + 1));
}

// Only column 0 of a group has children, as tree views expect, and row indexes have none.
int RowGroups::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return columns_.isEmpty() ? flatCount_ : int(top_.size());
    const int group = parent.column() == 0 ? GroupOf(parent) : -1;
    return group < 0 ? 0 : int(groups_[std::size_t(group)].children.size());
}

int RowGroups::columnCount(const QModelIndex&) const {
    return rows_->columnCount();
}

// Row indexes forward every role to the filter. A group shows only DisplayRole, as its column's
// caption and its value, for example "НСХ : …".
QVariant RowGroups::data(const QModelIndex& index, int role) const {
    const int row = FilterRow(index);
    if (row >= 0)
        return rows_->index(row, index.column()).data(role);
    const int group = GroupOf(index);
    if (group < 0 || role != Qt::DisplayRole)
        return {};
    // The text stands in every column: a group row spans from its first shown column.
    const Group& g = groups_[std::size_t(group)];
    return rows_->headerData(columns_[g.level], Qt::Horizontal).toString() + QStringLiteral(" : ") +
           g.text;
}

QVariant RowGroups::headerData(int section, Qt::Orientation orientation, int role) const {
    return rows_->headerData(section, orientation, role);
}

// Group rows can be selected but not edited.
Qt::ItemFlags RowGroups::flags(const QModelIndex& index) const {
    const int row = FilterRow(index);
    if (row >= 0)
        return rows_->flags(rows_->index(row, index.column()));
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// Sorting the filter emits its layout signals, which run Begin/End. Rows inside groups follow the
// new order, while the groups themselves stay ascending.
void RowGroups::sort(int column, Qt::SortOrder order) {
    rows_->sort(column, order);
}

} // namespace temperature
