/*
 * Wraps one owned CTemperatureSensor as a batch search result and passes the name and
 * ordering-code calls through to it. GetChosenSpecRows lends the sensor's chosen transducer and
 * thermowell texts to its GetSpecText, leaving out any accessory that was not chosen.
 * MakeCatalogueBatchSearch returns a search function that holds a shared run: a catalogue run
 * cache and a search service that live as long as any copy of the function.
 */
#include "batch/SensorBatchModel.h"

#include "catalogue/TemperatureCatalogue.h"
#include "temperature/TemperatureSensor.h"

#include <optional>

// Every method dereferences sensor_, so the pointer passed in must not be null.
SensorBatchModel::SensorBatchModel(std::unique_ptr<CTemperatureSensor> sensor)
    : sensor_(std::move(sensor)) {}

SensorBatchModel::~SensorBatchModel() = default;

QString SensorBatchModel::GetFullName() const {
    QString name;
    sensor_->GetFullName(name);
    return name;
}

QString SensorBatchModel::GetModelName() const {
    return sensor_->GetModelName();
}

void SensorBatchModel::GetOrderingCode(QString& code, QString& explanation) {
    sensor_->GetOrderingCode(code, explanation);
}

void GetChosenSpecRows(CTemperatureSensor& sensor, const QString& positionTag,
                       std::array<FormattedSpecRecord, 3>& rows, int& count) {
    // Only a chosen accessory is read; a candidate that failed may already be gone.
    std::optional<AccessoryTextsOf<CTemperatureTransducer>> transducer;
    std::optional<AccessoryTextsOf<CTemperatureThermowell>> thermowell;
    SensorAccessories accessories;
    // An accessory is passed only when it has a chosen name and its object is present. The texts
    // live in these optionals only for the GetSpecText call.
    if (!sensor.ChosenTransducer.isEmpty() && sensor.Transducer)
        accessories.Transducer = &transducer.emplace(*sensor.Transducer);
    if (!sensor.ChosenThermowell.isEmpty() && sensor.Thermowell)
        accessories.Thermowell = &thermowell.emplace(*sensor.Thermowell);
    // The count comes back as an int32_t and is copied into the caller's int.
    std::int32_t given = 0;
    sensor.GetSpecText(positionTag, rows[0], rows[1], rows[2], given, accessories);
    count = given;
}

void SensorBatchModel::GetSpecText(const QString& positionTag,
                                   std::array<FormattedSpecRecord, 3>& rows, int& count) {
    GetChosenSpecRows(*sensor_, positionTag, rows, count);
}

void SearchTemperatureModels(TemperatureModelSearch& service, const TemperatureInputData& input,
                             BatchResultList& results) {
    // Results are appended to whatever the list already holds.
    for (auto& sensor : service.Run(input))
        results.push_back(std::make_unique<SensorBatchModel>(std::move(sensor)));
}

BatchModelSearch MakeCatalogueBatchSearch(CTemperatureBase& catalogue,
                                          const ITemperatureSettings& settings) {
    // Shared: the batch keeps its own copy of the function for the run. The chosen models'
    // texts are composed while it lives, so their rule rows are read once for the run.
    struct Run {
        Run(CTemperatureBase& catalogue, const ITemperatureSettings& settings)
            : Kept(catalogue), Service(catalogue, settings) {}
        // Members are built in declaration order, so the cache exists before Service is built and
        // is destroyed after it.
        CTemperatureBase::RunCache Kept;
        TemperatureModelSearch Service;
    };
    auto run = std::make_shared<Run>(catalogue, settings);
    // The lambda holds the shared_ptr by value, so every copy of the function shares one Run.
    return [run](const TemperatureInputData& input) {
        BatchResultList results;
        SearchTemperatureModels(run->Service, input, results);
        return results;
    };
}
