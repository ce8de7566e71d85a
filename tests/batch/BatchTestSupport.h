#pragma once

#include "batch/TemperatureBatch.h"

#include <QString>
#include <QStringList>
#include <map>
#include <string>
#include <vector>

// Source-data workbooks and stand-ins of the search service for the batch tests.
namespace batch_test {

// A copy of the input template at `path` with the given temperature rows from row 6 (column 1 of
// the inner vector is index 0; an empty text leaves the cell empty).
void MakeSourceWorkbook(const QString& path, const std::vector<std::vector<QString>>& rows);
// A row that passes the workbook check, with the loop name and producer given.
std::vector<QString> CleanRow(const QString& tag, const QString& loopName,
                              const QString& producer = QStringLiteral("*"));

// A workbook of `rows` data rows whose loop names (column 2) or positions (column 1) share one
// text (XML-escaped here), the other column and the temperature range of their own: the texts a
// row takes into the specification.
void WriteRowsSharingText(const QString& path, int rows, const std::string& text, int column = 2);

// A fitting model with fixed texts.
struct FakeModel : BatchTemperatureModel {
    QString Name, Code, Explanation;
    int Accessories = 0; // 0 to 2 accessory rows after the sensor row
    QString GetFullName() const override { return Name + QStringLiteral(", полное"); }
    QString GetModelName() const override { return Name; }
    void GetOrderingCode(QString& code, QString& explanation) override {
        code = Code;
        explanation = Explanation;
    }
    void GetSpecText(const QString& tag, std::array<FormattedSpecRecord, 3>& rows,
                     int& count) override;
};

// Gives, for each producer of the requirement, fresh copies of its models (none for another).
struct FakeSearch {
    std::map<QString, std::vector<FakeModel>> Fits;
    BatchModelSearch Function();
};

// Answers with the scripted indexes in turn (-1: Cancel) and records what it was shown.
struct ScriptedChooser : BatchModelChooser {
    std::vector<int> Answers;
    std::vector<QStringList> Shown;
    std::vector<std::array<QString, 23>> Requirements;
    bool ChooseModel(const QStringList& names, const BatchResultList& results,
                     const std::array<QString, 23>& texts, int& chosen) override;
};

struct RecordingProgress : BatchProgress {
    int Done = 0, Total = 0;
    QStringList Events;
    int PositionsDone() const override { return Done; }
    int PositionTotal() const override { return Total; }
    void SetPositionsDone(int done) override { Done = done; }
    void SetProgressLabel(const QString& text) override { Events << QStringLiteral("Label:") + text; }
    void SetProgressBar(int percent) override { Events << QStringLiteral("Bar:%1").arg(percent); }
    void Repaint() override { Events << QStringLiteral("Repaint"); }
};

struct FixedSettings : ITemperatureSettings {
    stTSettings Block;
    bool Flexible = false;
    void GetTSettings(stTSettings& block) const override { block = Block; }
    bool GetTFlexibleSearch() const override { return Flexible; }
};

QString InputTemplatePath();

} // namespace batch_test
