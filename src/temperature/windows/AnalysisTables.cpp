#include "temperature/windows/AnalysisTables.h"

#include "platform/Numbers.h"

namespace temperature {

namespace {

bool FlagValue(const QVariant& value) {
    if (value.typeId() == QMetaType::QString)
        return value.toString().trimmed().compare(QStringLiteral("true"), Qt::CaseInsensitive) ==
                   0 ||
               value.toString().trimmed() == QStringLiteral("1");
    return value.toDouble() != 0;
}

QString CellText(const QVariant& value) {
    if (value.typeId() == QMetaType::Double)
        return FloatToStr(value.toDouble());
    return value.toString();
}

using C = GridColumn;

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
    const std::vector<GridColumn> wiring = {{"Двухпроводная", "2_wire_connection", 1},
                                            {"Трёхпроводная", "3_wire_connection", 1},
                                            {"Четырёхпроводная", "4_wire_connection", 1}};
    g[5].Bands = {"", "Проводность схемы подключения"};
    g[5].Columns = {{"Модель", "TemperatureSensorModel", 0}, {"Количество ЧЭ", "NumOfElements", 0}};
    g[5].Columns.insert(g[5].Columns.end(), wiring.begin(), wiring.end());
    g[6].Bands = g[5].Bands;
    g[6].Columns = {{"Модель", "TemperatureSensorModel", 0}, {"Монтажная длина", "MountLength", 0}};
    g[6].Columns.insert(g[6].Columns.end(), wiring.begin(), wiring.end());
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

const GridLayout& AnalysisGridLayout(int grid) {
    static const std::array<GridLayout, 11> layouts = MakeLayouts();
    return layouts[std::size_t(grid)];
}

int CatalogueTable::ColumnOf(const QString& name) const {
    for (int i = 0; i < Columns.size(); ++i) {
        if (Columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

CatalogueTable ReadCatalogueTable(catalogue::Connection& connection, const QString& table) {
    CatalogueTable result;
    result.Name = table;
    QStringList types;
    catalogue::TableRead::Columns(connection, table, result.Columns, types);
    for (const QString& type : types)
        result.IsFlag.push_back(type.compare(QStringLiteral("BOOLEAN"), Qt::CaseInsensitive) == 0);
    catalogue::TableRead read = catalogue::TableRead::All(connection, table, result.Columns);
    const int count = result.Columns.size();
    while (read.Next()) {
        for (int c = 0; c < count; ++c)
            result.Cells.push_back(read.Value(c));
    }
    return result;
}

CatalogueTableModel::CatalogueTableModel(const CatalogueTable& table, const GridLayout& layout,
                                         QObject* parent)
    : QAbstractTableModel(parent), table_(table), layout_(layout) {
    for (const GridColumn& column : layout.Columns)
        sourceColumns_.push_back(table.ColumnOf(column.Field));
}

int CatalogueTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table_.RowCount();
}

int CatalogueTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(sourceColumns_.size());
}

QString CatalogueTableModel::Text(int row, int sourceColumn) const {
    if (sourceColumn < 0 || row < 0 || row >= table_.RowCount())
        return {};
    const QVariant& value = table_.Cell(row, sourceColumn);
    if (table_.IsFlag[std::size_t(sourceColumn)])
        return FlagValue(value) ? QStringLiteral("True") : QStringLiteral("False");
    return CellText(value);
}

QVariant CatalogueTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int source = SourceColumn(index.column());
    if (source < 0)
        return {};
    const QVariant& value = table_.Cell(index.row(), source);
    const bool flag = table_.IsFlag[std::size_t(source)];
    switch (role) {
    case Qt::DisplayRole:
        return flag ? QVariant() : QVariant(CellText(value));
    case Qt::CheckStateRole:
        return flag ? QVariant(FlagValue(value) ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Qt::EditRole: // the sort key: numbers as numbers
        return flag ? QVariant(FlagValue(value)) : value;
    default:
        return {};
    }
}

QVariant CatalogueTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < int(layout_.Columns.size()))
        return layout_.Columns[std::size_t(section)].Caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

void CatalogueFilter::SetModels(const QSet<QString>* models) {
    models_ = models;
    invalidateRowsFilter();
}

void CatalogueFilter::SetLink(bool on, const QString& model) {
    linked_ = on;
    link_ = model;
    invalidateRowsFilter();
}

void CatalogueFilter::SetValueFilter(int column, const QString* value) {
    if (value)
        values_.insert(column, *value);
    else
        values_.remove(column);
    invalidateRowsFilter();
}

const CatalogueTableModel* CatalogueFilter::Source() const {
    return static_cast<const CatalogueTableModel*>(sourceModel());
}

bool CatalogueFilter::filterAcceptsRow(int row, const QModelIndex&) const {
    const CatalogueTableModel* source = Source();
    if (models_ || linked_) {
        const QVariant& key = source->Table().Cell(row, keyColumn_);
        // Names are stored as texts: compared in place, with no copy per row.
        const QString other = key.typeId() == QMetaType::QString ? QString() : key.toString();
        const QString& name = key.typeId() == QMetaType::QString
                                  ? *static_cast<const QString*>(key.constData())
                                  : other;
        if (models_ && !models_->contains(name))
            return false;
        if (linked_ && name != link_)
            return false;
    }
    for (auto it = values_.cbegin(); it != values_.cend(); ++it) {
        if (source->Text(row, source->SourceColumn(it.key())) != it.value())
            return false;
    }
    return true;
}

} // namespace temperature
