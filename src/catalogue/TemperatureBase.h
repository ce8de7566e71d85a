#pragma once

#include "catalogue/DataAccess.h"
#include "catalogue/Records.h"
#include "platform/StringList.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class CTemperatureSensor;
class CTemperatureThermowell;
class CTemperatureTransducer;

// How a sensor-table column is compared between models, by its declared type.
enum class FieldKind { Text, Flag, Integer, Float, NotCompared };
FieldKind FieldKindOf(const QString& declaredType);

// The temperature catalogue: sensors, thermowells and normalising transducers.
class CTemperatureBase {
public:
    // Rule-table kind numbers: even for ordering codes, the odd one above for templates.
    enum : std::uint8_t {
        SensorOrderingCodes = 0,
        SensorSpecTemplates = 1,
        ThermowellOrderingCodes = 2,
        ThermowellSpecTemplates = 3,
        TransducerOrderingCodes = 4,
        TransducerSpecTemplates = 5,
    };

    CTemperatureBase();
    ~CTemperatureBase();
    CTemperatureBase(const CTemperatureBase&) = delete;
    CTemperatureBase& operator=(const CTemperatureBase&) = delete;

    // The model name at a position of "TemperatureSensors": index, or -1 past the last row.
    std::int32_t GetSensorModelName(std::int32_t index, QString& name);

    bool LoadOrderingCodes(QString key, std::uint8_t kind, TemperatureOrderingCodesList& list);
    bool LoadSpecTemplates(QString key, std::uint8_t kind, TemperatureSpecTemplatesList& list);

    bool GetProducers(platform::StringList& list);
    QString GetProducerFullName(const QString& producer);
    void GetTreeRecords(std::vector<TTreeRecord>& list);
    static void SortTreeRecords(std::vector<TTreeRecord>& list);
    bool IsBuffered() const { return Buffered; }
    void FreeBuffer();

    bool GetSensorModelNames(platform::StringList& list);
    int GetSeriesCount();
    int CountModels();
    void GetDifferingFields(const platform::StringList& models, platform::StringList& fields);
    void GetIdenticalFields(const platform::StringList& models, platform::StringList& fields);
    bool IsFieldDifferent(const platform::StringList& models, const QString& field, FieldKind kind);

private:
    void AppendFields(const platform::StringList& models, platform::StringList& fields,
                      bool differing);

    catalogue::Connection Connection;
    std::vector<std::shared_ptr<CTemperatureSensor>> BufferedSensors;
    std::vector<std::shared_ptr<CTemperatureThermowell>> BufferedThermowells;
    std::vector<std::shared_ptr<CTemperatureTransducer>> BufferedTransducers;
    bool Buffered = false;
};

extern CTemperatureBase* TemperatureBase;
