#pragma once

#include "catalogue/BufferingProgress.h"
#include "catalogue/DataAccess.h"
#include "catalogue/Records.h"
#include "catalogue/TemperatureRecords.h"
#include "platform/core/StringList.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class DravBuffer;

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

    // Following the settings of the source, or over the given ones; nothing is opened until a read.
    explicit CTemperatureBase(const catalogue::ConnectionSettingsSource& source);
    explicit CTemperatureBase(const catalogue::ConnectionSettings& settings);
    ~CTemperatureBase();
    CTemperatureBase(const CTemperatureBase&) = delete;
    CTemperatureBase& operator=(const CTemperatureBase&) = delete;

    // The model name at a position of "TemperatureSensors": index, or -1 past the last row.
    std::int32_t GetSensorModelName(std::int32_t index, QString& name);

    // One model with its child rows, read within one transaction. The record is written only
    // when the model's row is found; the child tables its record lets in are read in the fixed
    // order (the others are not opened) and their rows appended, keys empty, lists never
    // cleared. True whenever it returns; a failure raises EDatabaseError naming the table, the
    // rows appended before it staying.
    bool LoadSensorModel(QString name, TemperatureSensorTechData& techData,
                         std::vector<TemperatureSensor_DiscreteSettings>& discreteSettings,
                         std::vector<TemperatureSensor_Flanges>& flanges,
                         std::vector<TemperatureSensors_IP>& ip,
                         std::vector<TemperatureSensors_CableLengths>& cableLengths,
                         std::vector<TemperatureSensors_MountingLengths>& mountingLengths,
                         std::vector<TemperatureSensors_TRMountingLengths>& trMountingLengths,
                         std::vector<TemperatureSensors_TRConnectionCircuits>& trCircuits,
                         std::vector<TemperatureSensors_TemperatureRanges>& ranges,
                         std::vector<TemperatureSensors_Threads>& threads,
                         std::vector<TemperatureSensors_ImplosionProtection>& exProtection,
                         std::vector<TemperatureSensors_Thermowells>& thermowells,
                         std::vector<TemperatureSensors_Transducers>& transducers);
    bool LoadSensorModel(QString name, SensorModelData& model);
    bool LoadThermowellModel(QString name, TemperatureThermowellTechData& techData,
                             std::vector<TemperatureThermowell_Flanges>& flanges,
                             std::vector<TemperatureThermowell_Lengths>& lengths,
                             std::vector<TemperatureThermowell_Threads>& threads);
    bool LoadThermowellModel(QString name, ThermowellModelData& model);
    bool LoadTransducerModel(QString name, TemperatureTransducerTechData& techData,
                             std::vector<TemperatureTransducer_DiscreteSettings>& discreteSettings,
                             std::vector<TemperatureTransducer_ImplosionProtection>& exProtection,
                             std::vector<TemperatureTransducer_IP>& ip,
                             std::vector<TemperatureTransducer_TemperatureRanges>& ranges);
    bool LoadTransducerModel(QString name, TransducerModelData& model);

    // Buffers every model of a loaded data buffer, in its order, stepping the progress per model.
    // The new models replace the buffered ones only when all were placed and at least one was a
    // sensor (then true); otherwise, and on an error, the buffer stays as it was.
    bool BufferModels(catalogue::BufferingProgress* dialog, DravBuffer& buffer);
    static void StepProgress(catalogue::BufferingProgress* dialog);
    // The buffered sensor at a position: index, or -1 past the last (name untouched).
    std::int32_t GetBufferedSensorName(std::int32_t index, QString& name) const;
    // Copies the first buffered model of exactly that name (letter case counting), keys kept,
    // appending to the lists; nothing when none has it. Always true; the flag is unused.
    bool GetBufferedSensorModel(const QString& name, SensorModelData& model, bool = true) const;
    bool GetBufferedThermowellModel(const QString& name, ThermowellModelData& model,
                                    bool = true) const;
    bool GetBufferedTransducerModel(const QString& name, TransducerModelData& model,
                                    bool = true) const;
    // The same out of a data buffer: the model's record and the rows filed under its name that
    // the database load would take, keys emptied. Always true.
    bool CopySensorModelFromBuffer(const QString& name, SensorModelData& model,
                                   const DravBuffer& buffer) const;
    bool CopyThermowellModelFromBuffer(const QString& name, ThermowellModelData& model,
                                       const DravBuffer& buffer) const;
    bool CopyTransducerModelFromBuffer(const QString& name, TransducerModelData& model,
                                       const DravBuffer& buffer) const;

    bool LoadOrderingCodes(QString key, std::uint8_t kind, TemperatureOrderingCodesList& list);
    bool LoadSpecTemplates(QString key, std::uint8_t kind, TemperatureSpecTemplatesList& list);

    // Held by a run that composes the texts of the same few models over and over (a batch):
    // while one lives, the rule rows and producer full names read are kept and served again, one
    // query per model for the run. Several may live at once; what was kept goes with the last.
    class RunCache {
    public:
        explicit RunCache(CTemperatureBase& catalogue);
        ~RunCache();
        RunCache(const RunCache&) = delete;
        RunCache& operator=(const RunCache&) = delete;

    private:
        CTemperatureBase& catalogue_;
    };

    bool GetProducers(platform::StringList& list);
    QString GetProducerFullName(const QString& producer);
    void GetTreeRecords(std::vector<TTreeRecord>& list);
    static void SortTreeRecords(std::vector<TTreeRecord>& list);
    bool IsBuffered() const { return Buffered; }
    // The catalogue's connection, so that a search can hold one read transaction
    // (catalogue::ReadTransaction) over all its model loads.
    catalogue::Connection& DatabaseConnection() { return Connection; }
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
    // The buffered models, in the data buffer's order, each kind with the position of the first
    // model of every name.
    std::vector<SensorModelData> BufferedSensors;
    std::vector<ThermowellModelData> BufferedThermowells;
    std::vector<TransducerModelData> BufferedTransducers;
    QHash<QString, std::size_t> SensorIndex;
    QHash<QString, std::size_t> ThermowellIndex;
    QHash<QString, std::size_t> TransducerIndex;
    bool Buffered = false;
    struct KeptReads;
    std::unique_ptr<KeptReads> Kept;
    int KeepingRuns = 0;
};
