/*
 * Checks every model in the sample catalogue against ordering marks written out by hand.
 * ReadModels queries the sample SQLite file directly for the rows a creator would use.
 * FillPressure, FillLevel and FillSeal then set fixed inputs on objects built over an
 * OrderingCatalogue. GetSpecText or GetOrderingCode builds the marks, which are compared with the
 * tables. Each test first asserts that the row count equals its table's size, so a model added to
 * the sample fails until its expected marks are added.
 */
#include "OrderingTestSupport.h"
#include "ordering/Level.h"
#include "ordering/Pressure.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

// A model's name, key, producer and seal-join flag, and the first seal that may complete it.
struct ModelRow {
    QString Name;
    QString Key;
    QString Producer;
    bool SeparateSealCode = false;
    QString Seal;
};

// Reads the rows a creator would fill an object from.
std::vector<ModelRow> ReadModels(const QString& sql) {
    // A named connection keeps this reader apart from the default connection and from the ones the
    // catalogue objects open.
    const QString connection = QStringLiteral("sample-ordering-models");
    std::vector<ModelRow> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(QStringLiteral(DRAVONEL_SAMPLE_CATALOGUE));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // EXPECT rather than ASSERT because this function returns a value. If opening or the query
        // fails, the rows read so far (possibly none) are returned, and the caller's size
        // assertion reports the failure.
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql));
        // Column order must match ModelRow's field order: name, key, producer, flag, seal. A NULL
        // seal column becomes an empty string, which the tests read as "no seal".
        while (q.next())
            rows.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toBool(), q.value(4).toString()});
    }
    // Runs after the inner block so that db and q are already destroyed; removing a connection
    // that is still in use makes Qt warn and leaves it open.
    QSqlDatabase::removeDatabase(connection);
    return rows;
}

// Fixed process values for a seal; instrument names the transmitter or level meter it completes.
// DN is 25 for WD-210К and 50 otherwise, matching the 25 and 50 in the kSealCodes entries.
void FillSeal(CPERMEATOR& seal, const ModelRow& row, const QString& instrument) {
    seal.TechData->PermeatorModel = row.Name;
    seal.TechData->Producer = row.Producer;
    seal.Input->MaxProcessTemperature = 100;
    seal.Input->MinProcessTemperature = -10;
    seal.Input->MountingType = QStringLiteral("боковой");
    seal.Input->ProcessConnection = QStringLiteral("фланцевое");
    seal.Input->InstrumentModel = instrument;
    seal.NominalPressure = 25;
    seal.DN = row.Name == QStringLiteral("WD-210К") ? 25 : 50;
    seal.CapillaryLength = 2.5f;
}

// These inputs are the points the kPressureMarks entries were worked out for. Changing any of
// them, e.g. MaxPressure or ScaleMax, changes the expected marks.
void FillPressure(CPressure& p, const ModelRow& row) {
    p.TechData->ModelName = row.Name;
    p.TechData->OCKey = row.Key;
    p.TechData->Producer = row.Producer;
    // Copied from the row because the first test checks that FullCode contains "в комплекте с "
    // exactly when this flag is false.
    p.TechData->SeparatePermeatorCode = row.SeparateSealCode;
    PressureInputData& in = *p.Input;
    in.PressureType = QStringLiteral("избыточное");
    in.MediumType = QStringLiteral("жидкость");
    in.Aggressiveness = QStringLiteral("нейтральная");
    in.SignalKind = QStringLiteral("аналоговый");
    in.ExProtection = QStringLiteral("б/в");
    in.LocalIndication = QStringLiteral("да");
    in.OutputSignal = QStringLiteral("4-20 мА");
    in.MinPressure = 0;
    in.MaxPressure = 100;
    in.MaxProcessTemperature = 80;
    in.MinAmbientTemperature = -40;
    in.MaxAmbientTemperature = 50;
    in.Accuracy = 0.5f;
    in.ConnectionType = QStringLiteral("резьбовое");
    in.ConnectionThread = QStringLiteral("М20х1,5");
    p.ScaleMin = 0;
    p.ScaleMax = 100;
}

// Fixed level-meter inputs that the kLevelMarks entries were worked out for.
void FillLevel(CLEVEL& l, const ModelRow& row) {
    l.TechData->LevelModel = row.Name;
    l.TechData->LevelModelOCKey = row.Key;
    l.TechData->Producer = row.Producer;
    LevelInputData& in = *l.Input;
    in.LevelType = QStringLiteral("уровень");
    in.MediumType = QStringLiteral("жидкость");
    in.Aggressiveness = QStringLiteral("нейтральная");
    in.SignalKind = QStringLiteral("аналоговый");
    in.MountingType = QStringLiteral("верхний");
    in.ExProtection = QStringLiteral("б/в");
    in.OutputSignal = QStringLiteral("4-20 мА");
    in.MinLevel = 0.5f;
    in.MaxLevel = 10;
    in.MaxProcessPressure = 600;
    in.MaxProcessTemperature = 80;
    in.MinAmbientTemperature = -40;
    in.MaxAmbientTemperature = 50;
    in.Accuracy = 0.5f;
    in.TankHeight = 12;
    in.ConnectionType = QStringLiteral("фланцевое");
    in.NoSpecialProperties = true;
    l.SensorLength = 1500;
    l.MeasurementError = 0.25f;
    l.ScaleMax = 100;
}

// The correlated subquery takes the model's first seal by rowid, or NULL when it has none. Models
// come back in catalogue order.
const QString kPressureModels = QStringLiteral(
    "SELECT m.ModelName, m.OCKey, m.Producer, m.SeparatePermeatorCode, "
    "(SELECT PermeatorModel FROM PressureModels__Permeators s WHERE s.PressureModel = m.ModelName "
    "ORDER BY rowid LIMIT 1) FROM PressureModels m ORDER BY m.rowid");
// Seals have no separate key, so the name fills the key column. The constant 0 and NULL fill the
// flag and seal columns, keeping the five-column shape ReadModels expects.
const QString kSealModels = QStringLiteral(
    "SELECT PermeatorModel, PermeatorModel, Producer, 0, NULL FROM Permeators ORDER BY rowid");
// Level models have no seal-join flag, so that column is always 0.
const QString kLevelModels = QStringLiteral(
    "SELECT m.LevelModel, m.LevelModelOCKey, m.Producer, 0, "
    "(SELECT PermeatorModel FROM LevelModels__Permeators s WHERE s.LevelModel = m.LevelModel "
    "ORDER BY rowid LIMIT 1) FROM LevelModels m ORDER BY m.rowid");

// The codes the sample's rules give each model for the points above, read from its ordering-code
// rows by hand: ПДМ-11 takes "ПДМ-11", "Н" (no explosion protection), "0250" (the first upper
// limit not below 100 kPa), "A" (4-20 мА), "И" (local indication) and "М20" (the thread). The
// second mark is that of the model's first seal; empty without one.
struct ExpectedMarks {
    const char* first;
    // Compared only when GetSpecText reports two rows.
    const char* second;
};

// Keys must equal the catalogue's model names exactly; each test asserts one entry per model
// before calling at().
const std::map<QString, ExpectedMarks> kPressureMarks = {
    {QStringLiteral("ПДМ-11"), {"ПДМ-11 Н 0250 A И М20 ", ""}},
    {QStringLiteral("ПДМ-12Д"), {"ПДМ-12Д Н 0250 A И ", "МС50Ф 50 40 К S "}},
    {QStringLiteral("ПДМ-14А"), {"ПДМ-14А Н 0250 A И М20 ", ""}},
    {QStringLiteral("ПДМ-21Г"), {"ПДМ-21Г Н 0100 A И ", "МС50Ф 50 40 К S "}},
    {QStringLiteral("RX-720"), {"RX720 Н 0200 A И S1 ", "RS12P 50 40 К S "}},
    {QStringLiteral("RX-740D"), {"RX740D Н 0250 A И ", "RS12P 50 40 К S "}},
    {QStringLiteral("YP-410"), {"YP410 Н 0500 A И /A1 ", "WD200 50 40 К S "}},
    {QStringLiteral("YP-430A"), {"YP430A Н 0130 A И ", ""}},
    {QStringLiteral("WT-15"), {"WT15 P ", ""}},
    {QStringLiteral("JP-402"), {"402 405 511 ", ""}},
};

// The complete code each seal composes on its own with FillSeal's inputs.
const std::map<QString, const char*> kSealCodes = {
    {QStringLiteral("МС-50Ф"), "МС50Ф 50 40 К S "}, {QStringLiteral("МС-80Ф"), "МС80Ф 50 40 К S "},
    {QStringLiteral("RS-12P"), "RS12P 50 40 К S "}, {QStringLiteral("WD-200"), "WD200 50 40 К S "},
    {QStringLiteral("WD-210К"), "WD210K 25 ПД К "},
};

const std::map<QString, ExpectedMarks> kLevelMarks = {
    {QStringLiteral("УР-201"), {"УР-201 Н 10 A ВВ ", ""}},
    {QStringLiteral("УР-202"), {"УР-202 Н 10 A ВВ ", ""}},
    {QStringLiteral("ГУ-31"), {"ГУ-31 Н М A 250 ", "МС50Ф 50 40 К S "}},
    {QStringLiteral("LR-560"), {"LR560 Н A A ", ""}},
    {QStringLiteral("LR-580"), {"LR580 Н 2 A ", ""}},
    {QStringLiteral("YL-110"), {"YL110 Н S A ", "WD200 50 40 К S "}},
    {QStringLiteral("WL-10"), {"WL10 T ", ""}},
    {QStringLiteral("JL-5"), {"JL5 1000 ", ""}},
    {QStringLiteral("ТПУ-1"), {"ТПУ-1   ", ""}},
    {QStringLiteral("ТК-УП-3"), {"ТК-УП-3 А ", ""}},
};

// Maps seal names to rows so a model's Seal column can be resolved. at() on a name missing here
// throws, and gtest reports that as a test failure.
std::map<QString, ModelRow> SealsByName() {
    std::map<QString, ModelRow> seals;
    for (const ModelRow& row : ReadModels(kSealModels))
        seals[row.Name] = row;
    return seals;
}

TEST(SampleCatalogue, EveryPressureModelComposesItsRows) {
    // Must outlive every object built below, since they read through its catalogues.
    OrderingCatalogue catalogue;
    const auto seals = SealsByName();
    const auto models = ReadModels(kPressureModels);
    ASSERT_EQ(models.size(), kPressureMarks.size());
    for (const ModelRow& row : models) {
        SCOPED_TRACE(row.Name.toStdString());
        CPressure p(catalogue.pressure, catalogue.permeator);
        FillPressure(p, row);
        if (!row.Seal.isEmpty()) {
            // As a creator would: the seal's own texts stored in the transmitter.
            p.Permeator = std::make_unique<CPERMEATOR>(p.SealCatalogue);
            FillSeal(*p.Permeator, seals.at(row.Seal), row.Name);
            p.PermeatorModel = row.Seal;
            p.PermeatorProducer = seals.at(row.Seal).Producer;
            p.Permeator->GetOrderingCode(p.PermeatorCode, p.PermeatorComment);
            p.Permeator->GetSpecDescription(p.PermeatorDescription);
        }
        FormattedSpecRecord first, second;
        std::int32_t count = 0;
        // count reports how many records were filled: 1 without a seal, 2 with one.
        p.GetSpecText(QStringLiteral("P101"), first, second, count);
        // Checked before at() so a missing table entry fails this model cleanly instead of
        // throwing.
        ASSERT_EQ(kPressureMarks.count(row.Name), 1u);
        const ExpectedMarks& want = kPressureMarks.at(row.Name);
        EXPECT_EQ(first.Mark.toStdString(), want.first);
        EXPECT_FALSE(first.Description.contains(QStringLiteral("<S>")));
        // Only a prefix is required, ignoring case, so the composed producer name may carry more
        // text after the catalogue's producer.
        EXPECT_TRUE(first.ProducerName.startsWith(row.Producer, Qt::CaseInsensitive))
            << first.ProducerName.toStdString();
        EXPECT_EQ(count, row.Seal.isEmpty() ? 1 : 2);
        if (count == 2) {
            EXPECT_EQ(second.Mark.toStdString(), want.second);
            EXPECT_TRUE(
                second.ProducerName.startsWith(seals.at(row.Seal).Producer, Qt::CaseInsensitive));
            // Only checked when a seal is present; with SeparateSealCode false, the seal is joined
            // into the transmitter's full code.
            EXPECT_EQ(p.FullCode.contains(QStringLiteral("в комплекте с ")), !row.SeparateSealCode);
        }
    }
}

TEST(SampleCatalogue, EverySealComposesItsCodeAndDescription) {
    OrderingCatalogue catalogue;
    const auto seals = ReadModels(kSealModels);
    ASSERT_EQ(seals.size(), kSealCodes.size());
    for (const ModelRow& row : seals) {
        SCOPED_TRACE(row.Name.toStdString());
        CPERMEATOR seal(catalogue.permeator);
        // Any instrument name works here; the expected codes do not depend on it.
        FillSeal(seal, row, QStringLiteral("YL-110"));
        QString code, comment, description;
        // Both calls report success as a bool, and each must succeed for every seal.
        EXPECT_TRUE(seal.GetOrderingCode(code, comment));
        EXPECT_TRUE(seal.GetSpecDescription(description));
        ASSERT_EQ(kSealCodes.count(row.Name), 1u);
        EXPECT_EQ(code.toStdString(), kSealCodes.at(row.Name));
        // Every seal comment must begin with this fixed first line, newline included.
        EXPECT_TRUE(comment.startsWith(QStringLiteral("Мембранный разделитель;\n")));
        EXPECT_FALSE(description.isEmpty());
        EXPECT_FALSE(description.contains(QStringLiteral("<S>")));
    }
}

TEST(SampleCatalogue, EveryLevelModelComposesItsRows) {
    OrderingCatalogue catalogue;
    const auto seals = SealsByName();
    const auto models = ReadModels(kLevelModels);
    ASSERT_EQ(models.size(), kLevelMarks.size());
    for (const ModelRow& row : models) {
        SCOPED_TRACE(row.Name.toStdString());
        CLEVEL l(catalogue.level, catalogue.permeator);
        FillLevel(l, row);
        if (!row.Seal.isEmpty()) {
            // Unlike the pressure test, the seal's code and description are not precomputed here.
            // RemoteDiaphragm is set to "1" instead, before GetSpecText.
            l.Permeator = std::make_unique<CPERMEATOR>(l.SealCatalogue);
            FillSeal(*l.Permeator, seals.at(row.Seal), row.Name);
            l.PermeatorModel = row.Seal;
            l.PermeatorProducer = seals.at(row.Seal).Producer;
            l.RemoteDiaphragm = QStringLiteral("1");
        }
        FormattedSpecRecord first, second;
        std::int32_t count = 0;
        l.GetSpecText(QStringLiteral("L101"), first, second, count);
        ASSERT_EQ(kLevelMarks.count(row.Name), 1u);
        const ExpectedMarks& want = kLevelMarks.at(row.Name);
        EXPECT_EQ(first.Mark.toStdString(), want.first);
        EXPECT_FALSE(first.Description.contains(QStringLiteral("<S>")));
        EXPECT_TRUE(first.ProducerName.startsWith(row.Producer, Qt::CaseInsensitive))
            << first.ProducerName.toStdString();
        EXPECT_EQ(count, row.Seal.isEmpty() ? 1 : 2);
        if (count == 2) {
            EXPECT_EQ(second.Mark.toStdString(), want.second);
            EXPECT_FALSE(second.Description.isEmpty());
            // A level meter's seal record is always expected to carry a quantity of "2".
            EXPECT_EQ(second.Quantity, QStringLiteral("2"));
        }
    }
}

// Calls the full-code and description builders directly, without a seal, for one pressure model
// and one level model.
TEST(SampleCatalogue, APressureCodeAndALevelCodeInFull) {
    OrderingCatalogue catalogue;
    const auto pressure = ReadModels(kPressureModels);
    const auto found = std::find_if(pressure.begin(), pressure.end(),
                                    [](const ModelRow& r) { return r.Name == QStringLiteral("ПДМ-11"); });
    ASSERT_NE(found, pressure.end());
    CPressure p(catalogue.pressure, catalogue.permeator);
    FillPressure(p, *found);
    p.GetOrderingCode();
    p.GetSpecDescription();
    // Equals the kPressureMarks mark for ПДМ-11, so the full code and the spec-text mark agree.
    EXPECT_EQ(p.FullCode.toStdString(), "ПДМ-11 Н 0250 A И М20 ");
    // Each description line ends in a space followed by a newline, including the last.
    EXPECT_EQ(p.FullDescription.toStdString(),
              "Датчик избыточного давления ПДМ-11 \nДиапазон измерения: 0...100 кПа \n"
              "Выходной сигнал 4-20 мА \nСо встроенным индикатором \n");

    const auto level = ReadModels(kLevelModels);
    const auto meter = std::find_if(level.begin(), level.end(),
                                    [](const ModelRow& r) { return r.Name == QStringLiteral("УР-201"); });
    ASSERT_NE(meter, level.end());
    CLEVEL l(catalogue.level, catalogue.permeator);
    FillLevel(l, *meter);
    l.GetOrderingCode();
    // Equals the kLevelMarks mark for УР-201; only the code is checked for the level meter.
    EXPECT_EQ(l.FullCode.toStdString(), "УР-201 Н 10 A ВВ ");
}

} // namespace
