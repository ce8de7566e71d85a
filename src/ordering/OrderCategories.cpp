/*
 * Holds the fixed list of product categories. Each entry is a Russian category name followed by
 * eight identifiers naming catalogue tables and columns, among them the __OrderingCodes and
 * __SpecTemplates tables. OrderCategories builds the list once and returns the same array on every
 * call. FindOrderCategory maps a name to its position in that array, so the order of the entries
 * fixes the indices callers receive.
 */
#include "ordering/OrderCategories.h"

namespace ordering {

// The function-local static is initialised on the first call and lives for the rest of the
// program, so callers may keep the returned reference.
const std::array<OrderCategory, OrderCategoryCount>& OrderCategories() {
    // The catalogue's names letter for letter, "ThermowelModelOrderingCodeKey" included.
    static const std::array<OrderCategory, OrderCategoryCount> categories{{
        {QStringLiteral("Датчики температуры"), QStringLiteral("TemperatureSensors"),
         QStringLiteral("TemperatureSensorModel"), QStringLiteral("TemperatureOrderingCodeKey"),
         QStringLiteral("TemperatureSensors__OrderingCodes"),
         QStringLiteral("TemperatureOrderingCodeKey"),
         QStringLiteral("TemperatureSensors__SpecTemplates"),
         QStringLiteral("TemperatureSensorKey"), QStringLiteral("RecordValue")},
        {QStringLiteral("Датчики давления"), QStringLiteral("PressureModels"),
         QStringLiteral("ModelName"), QStringLiteral("OCKey"),
         QStringLiteral("PressureModels__OrderingCodes"), QStringLiteral("ModelName"),
         QStringLiteral("PressureModels__SpecTemplates"), QStringLiteral("PressureModelName"),
         QStringLiteral("ConstRecord")},
        {QStringLiteral("Расходомеры"), QStringLiteral("FlowModels"), QStringLiteral("FlowModel"),
         QStringLiteral("FlowOCKey"), QStringLiteral("FlowModels__OrderingCodes"),
         QStringLiteral("FlowOCKey"), QStringLiteral("FlowModels__SpecTemplates"),
         QStringLiteral("FlowOCKey"), QStringLiteral("Record")},
        {QStringLiteral("Преобразователи расхода"), QStringLiteral("FlowTransducers"),
         QStringLiteral("FlowTransducer"), QStringLiteral("FlowTransducerOC"),
         QStringLiteral("FlowTransducers__OrderingCodes"), QStringLiteral("FlowTransducerOCKey"),
         QStringLiteral("FlowTransducers__SpecTemplates"), QStringLiteral("FlowTransducerOCKey"),
         QStringLiteral("Record")},
        {QStringLiteral("Уровнемеры"), QStringLiteral("LevelModels"), QStringLiteral("LevelModel"),
         QStringLiteral("LevelModelOCKey"), QStringLiteral("LevelModels__OrderingCodes"),
         QStringLiteral("LevelModelName"), QStringLiteral("LevelModels__SpecTemplates"),
         QStringLiteral("LevelModelName"), QStringLiteral("ConstRecord")},
        {QStringLiteral("Защитные термогильзы"), QStringLiteral("TemperatureThermowells"),
         QStringLiteral("ThermowellModel"), QStringLiteral("ThermowellModelOrderingCodeKey"),
         QStringLiteral("TemperatureThermowells__OrderingCodes"),
         QStringLiteral("ThermowelModelOrderingCodeKey"),
         QStringLiteral("TemperatureThermowells__SpecTemplates"),
         QStringLiteral("ThermowellKey"), QStringLiteral("RecordValue")},
        {QStringLiteral("Нормирующие термопреобразователи"),
         QStringLiteral("TemperatureTransducers"), QStringLiteral("TemperatureTransducerModel"),
         QStringLiteral("TemperatureTransducerModelOrderingCodeKey"),
         QStringLiteral("TemperatureTransducers__OrderingCodes"),
         QStringLiteral("TemperatureTransducerModelOrderingCodeKey"),
         QStringLiteral("TemperatureTransducers__SpecTemplates"),
         QStringLiteral("TemperatureTransducerKey"), QStringLiteral("RecordValue")},
        {QStringLiteral("Разделительные мембраны"), QStringLiteral("Permeators"),
         QStringLiteral("PermeatorModel"), QStringLiteral("PermeatorModel"),
         QStringLiteral("Permeators__OrderingCodes"), QStringLiteral("PermeatorModel"),
         QStringLiteral("Permeators__SpecTemplates"), QStringLiteral("PermeatorModel"),
         QStringLiteral("ConstantValue")},
    }};
    return categories;
}

// Scans in array order, comparing each entry's Item with the text exactly, case included. It
// returns the first matching index, or -1 when none matches, so callers must test for -1 before
// indexing the array.
int FindOrderCategory(const QString& item) {
    const auto& categories = OrderCategories();
    for (int i = 0; i < OrderCategoryCount; ++i)
        if (categories[i].Item == item)
            return i;
    return -1;
}

} // namespace ordering
