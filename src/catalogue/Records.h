#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// Row records of the catalogue's rule tables and the records of the catalogue tree. Fields are
// named after their columns; an empty cell leaves a field empty, 0 or false.

namespace catalogue {

// The six conditions of a rule row, each name followed by its operand; every ordering-code and
// specification-template record carries them.
struct RuleCriteria {
    QString Criterion1;
    QString Value1;
    QString Criterion2;
    QString Value2;
    QString Criterion3;
    QString Value3;
    QString Criterion4;
    QString Value4;
    QString Criterion5;
    QString Value5;
    QString Criterion6;
    QString Value6;
};

// One ordering-code row: a part of a model's ordering code with the conditions under which it
// applies. The kind tag keeps the five record types apart.
template <class Kind> struct OrderingCodeRecord : RuleCriteria {
    std::int32_t Position = 0;
    QString Value;
    QString Comment;
};

struct TemperatureKind;
struct PressureKind;
struct PermeatorKind;
struct LevelKind;
struct FlowKind;

// A specification-template row whose text column is "ConstRecord" (pressure and level).
template <class Kind> struct ConstRecordTemplate : RuleCriteria {
    std::int32_t Position = 0;
    QString ConstRecord;
};

} // namespace catalogue

using TemperatureOrderingCodes = catalogue::OrderingCodeRecord<catalogue::TemperatureKind>;
using PressureOrderingCodes = catalogue::OrderingCodeRecord<catalogue::PressureKind>;
using PermeatorOrderingCodes = catalogue::OrderingCodeRecord<catalogue::PermeatorKind>;
using LevelOrderingCodes = catalogue::OrderingCodeRecord<catalogue::LevelKind>;
using FlowOrderingCodes = catalogue::OrderingCodeRecord<catalogue::FlowKind>;

struct TemperatureSpecTemplates : catalogue::RuleCriteria {
    std::int32_t Position = 0;
    QString RecordValue;
};

using PressureSpecTemplates = catalogue::ConstRecordTemplate<catalogue::PressureKind>;
using LevelSpecTemplates = catalogue::ConstRecordTemplate<catalogue::LevelKind>;

struct PermeatorSpecTemplates : catalogue::RuleCriteria {
    std::int32_t Position = 0;
    QString ConstantValue;
};

struct FlowSpecTemplates : catalogue::RuleCriteria {
    std::int32_t Position = 0;
    QString Record;
};

// Catalogue-tree records: the temperature record declares Model first, the others Producer
// first; all of them sort by Model, then Series, then Producer.
struct TTreeRecord {
    QString Model;
    QString Series;
    QString Producer;
};

struct PTreeRecord {
    QString Producer;
    QString Series;
    QString Model;
};

struct LTreeRecord {
    QString Producer;
    QString Series;
    QString Model;
};

struct FTreeRecord {
    QString Producer;
    QString Series;
    QString Model;
};

using TemperatureOrderingCodesList = std::vector<TemperatureOrderingCodes>;
using PressureOrderingCodesList = std::vector<PressureOrderingCodes>;
using PermeatorOrderingCodesList = std::vector<PermeatorOrderingCodes>;
using LevelOrderingCodesList = std::vector<LevelOrderingCodes>;
using FlowOrderingCodesList = std::vector<FlowOrderingCodes>;
using TemperatureSpecTemplatesList = std::vector<TemperatureSpecTemplates>;
using PressureSpecTemplatesList = std::vector<PressureSpecTemplates>;
using PermeatorSpecTemplatesList = std::vector<PermeatorSpecTemplates>;
using LevelSpecTemplatesList = std::vector<LevelSpecTemplates>;
using FlowSpecTemplatesList = std::vector<FlowSpecTemplates>;
