#pragma once

#include "batch/SpecDocument.h"
#include "composition/FormattedSpecRecord.h"
#include "composition/TemperatureSettings.h"
#include "temperature/TemperatureInputData.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace office {
class Workbook;
class Worksheet;
} // namespace office
struct ExcelInstance;

// The batch temperature search: every data row of the temperature sheet becomes a requirement,
// the fitting models are searched, one is taken (or chosen by the user), its ordering code goes
// into column 24 and its specification rows into the specification document.

// The texts of one temperature row, columns 1 to 23 (an empty cell gives an empty text).
struct stTTblData {
    std::array<QString, 23> Cells;
    // Column counted from 1.
    const QString& Column(int column) const { return Cells[column - 1]; }
    QString& Column(int column) { return Cells[column - 1]; }
};

// A model that fits a row, as the batch needs it. The search service gives them in catalogue
// order; the batch owns them for the row.
class BatchTemperatureModel {
public:
    virtual ~BatchTemperatureModel() = default;
    // The model name with its chosen transducer and thermowell.
    virtual QString GetFullName() const = 0;
    virtual QString GetModelName() const = 0;
    // An empty code: the catalogue holds no ordering data for the model.
    virtual void GetOrderingCode(QString& code, QString& explanation) = 0;
    // Rows 0 .. count-1 (count 1 to 3): the sensor, then its accessories.
    virtual void GetSpecText(const QString& positionTag, std::array<FormattedSpecRecord, 3>& rows,
                             int& count) = 0;
};

using BatchResultList = std::vector<std::unique_ptr<BatchTemperatureModel>>;
// Every fitting model for the requirement, in catalogue order.
using BatchModelSearch = std::function<BatchResultList(const TemperatureInputData&)>;

// Asks the user to choose among several fitting models. On OK writes into `chosen` (-1 when
// asked) the index in `results` of the model to take, or leaves -1 for none; false on Cancel.
class BatchModelChooser {
public:
    virtual ~BatchModelChooser() = default;
    virtual bool ChooseModel(const QStringList& candidateNames, const BatchResultList& results,
                             const std::array<QString, 23>& requirementTexts, int& chosen) = 0;
};

// The batch dialog's progress: its counters, label and bar (and everything the specification
// writer shows).
class BatchProgress : public SpecWriteDisplay {
public:
    virtual void SetPositionsDone(int done) = 0;
};

struct TemperatureBatchServices {
    const ITemperatureSettings& Settings;
    BatchModelSearch Search;
    BatchModelChooser& Chooser;
    BatchProgress& Progress;
    // Where a file whose save is refused puts the run's results instead; none: the refusal is
    // the run's error.
    OtherFileQuestion AskOtherFile = {};
    // The specification template as the settings store it: a specification that no longer opens
    // at the end of the run gives its rows to a new document made from it (with AskOtherFile).
    QString SpecTemplate = {};
};

// The files the run's results went into: the workbook and the specification themselves, or the
// files the user named when their saves were refused (empty for no specification).
struct BatchSaved {
    QString Workbook;
    QString Specification;
};

// Columns 1..23 of the row, each as the workbook check judges it (batch::ReadJudgedRow): the
// accuracy 2.5 stored as a number reads "2,5" under either separator, as its set lists it.
void ReadTemperatureRow(int row, office::Worksheet& worksheet, stTTblData& data);
// The row's requirement, completed from the temperature defaults of the settings. With one
// setpoint the filled contact cell becomes contact 1, whichever column holds it.
void ConvertTemperatureRow(TemperatureInputData& input, const stTTblData& data,
                           const ITemperatureSettings& settings);
// The 23 requirement lines' texts of the refinement dialog.
void FillReviseForm(const stTTblData& data, const TemperatureInputData& input,
                    std::array<QString, 23>& requirementTexts);
// One position done: counter, bar (when there is a total), label, hourglass and repaint.
void StepBatchProgress(BatchProgress& progress);

// The most data rows (from row 6 while column 2 is filled) a run takes. The check's marks on a
// row whose every cell is faulty (column 2 alone filled) add 10.2 KB to the notes' drawing, the
// largest part they write, and 13 KB to the workbook's parts in all (measured on 102 such rows);
// with a tenth or more to spare, the bound keeps a file so marked within what the reader takes
// back: 23,831 rows at the reader's usual caps. It never exceeds kMaxBatchRowsInMemory: the
// marks, codes and specification rows stay in memory until the saves, about 47 KB a marked row.
inline constexpr std::int64_t kMarkedRowPartBytes = 11 * 1024;
inline constexpr std::int64_t kMarkedRowBytes = 16 * 1024;
inline constexpr int kMaxBatchRowsInMemory = 50000;
int MaxBatchRows();
// What a data row adds to the specification, measured on 1,000 rows written into the program's
// template: a heading row (loop position, loop name) 1,064 bytes besides its text, a model's
// equipment row 1,700 bytes with its texts (the sample catalogue's sensors); a character of a
// text its UTF-8 bytes as written (an ampersand five), a line break or tab 40. With a tenth added
// the rows' texts must keep the document within what the reader takes back.
inline constexpr std::int64_t kSpecHeadingRowBytes = 1064;
inline constexpr std::int64_t kSpecModelRowBytes = 1700;
inline constexpr std::int64_t kSpecBreakBytes = 40;
// The model is chosen after the estimate, so every row counts what a sensor writes at the most:
// its own row and its transducer's and thermowell's, each naming the position. The designation is
// the position with up to three letters added (its first character again and two of the control
// type); an accessory's row opens with «Нормирующий преобразователь к поз. » (65 bytes, the longer
// of the two), then the designation and a line break.
inline constexpr int kSpecRowsPerModel = 3;
inline constexpr std::int64_t kSpecDesignationAddedBytes = 3;
inline constexpr std::int64_t kSpecAccessoryLeadBytes = 65 + kSpecBreakBytes;
// Raises platform::Exception naming the file and the limit when the sheet holds more data rows;
// reads no further than one row past the limit. With a specification to write, also when the
// texts the rows take into it (columns 1, 2, 4 and 5) would make it larger than the reader takes
// back, naming the longest of them.
void RefuseOversizedSheet(office::Workbook& workbook, int sheet, bool withSpecification = false);

// Rows from 6 down to the first whose column 2 (the loop name, where the search and the checker
// stop) is empty.
int CountSheetRows(office::Workbook& workbook, int sheet);
// The positions of the temperature sheet, counted in an instance of its own.
int CountPositions(const QString& sourcePath);

// Runs the batch over the workbook at sourcePath and writes the specification when specPath is
// not empty. The workbook is saved first, then the specification is written, also when the
// workbook could not be saved. After an error in a row (catalogue, workbook) the rows written so
// far are saved and the error goes on. A refused save of the finished run asks for another file
// (AskOtherFile), and so does a specification that no longer opens. A failed save raises a
// platform::Exception that names each file that failed and says what was saved.
BatchSaved RunTemperatureBatch(const QString& sourcePath, const QString& specPath,
                               const TemperatureBatchServices& services);
// The same over a workbook the caller has open (the check's instance, with the marks the check
// cleared, which this save then keeps); the instance is empty afterwards.
BatchSaved RunTemperatureBatch(ExcelInstance& excel, const QString& specPath,
                               const TemperatureBatchServices& services);
