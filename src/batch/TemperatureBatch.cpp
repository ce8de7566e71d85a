/*
 * Runs the batch search for temperature equipment over the first sheet of a workbook. Each data
 * row from row 6 with column 2 filled is read as the sheet's rules judged it and converted into a
 * search requirement, with the fields the sheet lacks taken from the stored settings. It is then
 * searched, and when one model fits, or the user picks one of several, the model's ordering code
 * goes into column 24. Before the loop, a sheet is refused when it has more rows than the limits
 * allow, or when the specification it would produce is estimated over the package cap. The
 * workbook is saved even after a row fails. The specification records gathered on the way are
 * written afterwards, and the errors of both files are reported together.
 */
#include "batch/TemperatureBatch.h"

#include "batch/CheckerRules.h"
#include "batch/OfficeCheckerWorkbook.h"
#include "batch/OfficeInstances.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Numbers.h"
#include "platform/office/OfficePackage.h"
#include "platform/office/Workbook.h"

#include <QDir>
#include <QSet>

#include <algorithm>
#include <exception>
#include <utility>

namespace {

using Mapping = std::initializer_list<std::pair<const char16_t*, const char16_t*>>;

// The mapped text of an exact match; `otherwise` for any other text.
QString MapText(const QString& text, Mapping mapping, const QString& otherwise = {}) {
    // Linear scan; the first exact, case-sensitive match wins.
    for (const auto& [from, to] : mapping)
        if (text == QStringView(from))
            return QString::fromUtf16(to);
    return otherwise;
}

// A malformed text raises EConvertError naming the text, instead of silently becoming 0.
int ToInt(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw platform::EConvertError(
            QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

// Numbers convert only from a filled cell; an empty one keeps the record's zero.
template <typename T> void ConvertInt(const QString& text, T& target) {
    // Example: "" leaves the field as it was, "150" sets 150, and "1.5" throws.
    if (!text.isEmpty())
        target = static_cast<T>(ToInt(text));
}

// An empty cell means no contact. An unknown text maps to an empty string, which still counts as a
// setpoint, because the count looks at the cell and not at the mapped text.
QString ContactType(const QString& text) {
    if (text.isEmpty())
        return QStringLiteral("нет");
    return MapText(text, {{u"НР", u"нр"}, {u"НЗ", u"нз"}});
}

// The sheet's rules say what its cells mean; the batch reads them as the check judged them.
const batch::SheetRules& TemperatureRules() {
    // Dereferenced unchecked, so rules for sheet 1 must exist.
    return *batch::RulesOfSheet(1);
}

// An accuracy the check accepts, written with the comma as its set lists it; any other text
// searches with 5 %.
float Accuracy(const QString& text) {
    // Example: if "0,5" is in column 16's set it gives 0.5. Any text outside the set, whatever
    // number it spells, gives 5.
    if (!TemperatureRules().Column(16).Texts.contains(text))
        return 5.f;
    return QString(text).replace(u',', u'.').toFloat();
}

// The index in the list is the stored kind. Any other text, including an empty one, gives 0, the
// same as the first kind.
std::uint8_t ConnectionKind(const QString& text) {
    static const char16_t* kKinds[] = {u"фланцевое", u"резьбовое", u"вставное",
                                       u"прижимное", u"приварное", u"панельное"};
    for (std::uint8_t kind = 0; kind < std::size(kKinds); ++kind)
        if (text == QStringView(kKinds[kind]))
            return kind;
    return 0;
}

} // namespace

void ReadTemperatureRow(int row, office::Worksheet& worksheet, stTTblData& data) {
    batch::ReadJudgedRow(worksheet, TemperatureRules(), row, data.Cells);
}

void ConvertTemperatureRow(TemperatureInputData& input, const stTTblData& data,
                           const ITemperatureSettings& settings) {
    // Single-letter codes become the words the search compares. An unknown code gives an empty
    // medium.
    input.Medium = MapText(data.Column(3), {{u"Ж", u"жидкость"},
                                            {u"Г", u"газ"},
                                            {u"П", u"пар"},
                                            {u"С", u"сыпучая среда"},
                                            {u"ПТ", u"поверхность тв. тела"}});
    ConvertInt(data.Column(4), input.MinTemperature);
    ConvertInt(data.Column(5), input.MaxTemperature);
    // Overpressure changes only for a filled cell. StrToFloat decides what a malformed one does.
    if (!data.Column(6).isEmpty())
        input.Overpressure = static_cast<float>(StrToFloat(data.Column(6)));
    // Any other text in columns 7, 10 and 11 leaves the field as the fresh TemperatureInputData
    // had it.
    if (data.Column(7) == u"О")
        input.PureMedium = true;
    else if (data.Column(7) == u"Д")
        input.PureMedium = false;
    input.Aggressiveness =
        MapText(data.Column(8),
                {{u"Н", u"нейтральная"}, {u"С", u"слабоагрессивная"}, {u"А", u"агрессивная"}});
    ConvertInt(data.Column(9), input.MountLength);
    if (data.Column(10) == u"П")
        input.ComplexGeometry = false;
    else if (data.Column(10) == u"С")
        input.ComplexGeometry = true;
    // "М" is stored as 3 zones. FillReviseForm shows any count above 1 as multi-zone, and 0 as an
    // empty text.
    if (data.Column(11) == u"О")
        input.Zones = 1;
    else if (data.Column(11) == u"М")
        input.Zones = 3;
    ConvertInt(data.Column(12), input.SensingElements);
    input.ControlType = MapText(data.Column(13),
                                {{u"А", u"аналоговый"}, {u"Д", u"дискретный"}, {u"М", u"местный"}});
    input.Contact1 = ContactType(data.Column(14));
    input.Contact2 = ContactType(data.Column(15));
    input.Accuracy = Accuracy(data.Column(16));
    input.ExProtection =
        MapText(data.Column(17), {{u"Б/В", u"б/в"}, {u"EXI", u"Exi"}, {u"EXD", u"Exd"}});
    input.GasGroup =
        MapText(data.Column(18), {{u"IIA", u"IIA"}, {u"IIB", u"IIB"}, {u"IIC", u"IIC"}});
    input.TemperatureClass = MapText(data.Column(19), {{u"T1", u"T1"},
                                                       {u"T2", u"T2"},
                                                       {u"T3", u"T3"},
                                                       {u"T4", u"T4"},
                                                       {u"T5", u"T5"},
                                                       {u"T6", u"T6"}});
    input.LocalIndication = MapText(data.Column(20), {{u"ДА", u"да"}, {u"НЕТ", u"нет"}});
    ConvertInt(data.Column(21), input.MinAmbientTemperature);
    ConvertInt(data.Column(22), input.MaxAmbientTemperature);
    // Unlike the other mappings, whose unknown text is empty, an unknown producer becomes "*".
    input.Producer = MapText(data.Column(23),
                             {{u"JUMO", u"JUMO"},
                              {u"ROSEMOUNT", u"Rosemount"},
                              {u"WIKA", u"Wika"},
                              {u"YOKOGAWA", u"Yokogawa"},
                              {u"МЕТРАН", u"Метран"},
                              {u"ГУП ТЕПЛОКОНТРОЛЬ", u"ГУП Теплоконтроль"},
                              {u"ТЕСЕЙ", u"Тесей"}},
                             QStringLiteral("*"));

    // Example: column 14 empty and column 15 "НЗ" give a count of 1, Contact1 "нз" and Contact2
    // "нет". Both filled keep both contacts as mapped.
    const bool contact1 = !data.Column(14).isEmpty();
    const bool contact2 = !data.Column(15).isEmpty();
    input.SetpointCount = int(contact1) + int(contact2);
    if (input.SetpointCount == 0) {
        input.Contact1 = input.Contact2 = QStringLiteral("нет");
    } else if (input.SetpointCount == 1) {
        // A single setpoint is contact 1, also when the user wrote it into the second column.
        if (contact2)
            input.Contact1 = input.Contact2;
        input.Contact2 = QStringLiteral("нет");
    }

    // The stored settings are read once per row and fill every field the sheet has no column for.
    stTSettings defaults;
    settings.GetTSettings(defaults);
    input.SensorType = defaults.tsensor_type;
    input.OutputPart = defaults.tsensor_output_part;
    input.Form = defaults.tsensor_form;
    input.Nsc = defaults.tsensor_nsc;
    input.Wiring = defaults.tnum_of_wires;
    input.Thread = defaults.tconnection_thread;
    input.DiscreteSignal = defaults.toutput_discrete_signal;
    input.AnalogSignal = defaults.toutput_analog_signal;
    input.PowerSupply = defaults.tpower_supply;
    input.ThermowellIncluded = defaults.tcomplete_pr_sleeve;
    input.PN = defaults.tPN;
    input.CableLength = defaults.tcable_length;
    input.DN = defaults.tDN;
    // The connection kind is stored as a text in the settings and turned into its list index.
    input.ConnectionKind = ConnectionKind(defaults.tconnection_type);
    input.GostSurfaceForm = defaults.tgost_form;
    input.DinSurfaceForm = defaults.tdin_form;
}

void FillReviseForm(const stTTblData& data, const TemperatureInputData& input,
                    std::array<QString, 23>& texts) {
    // Texts for the choosing form, one per requirement column 1 to 23. Cells whose text reads as
    // it stands are copied raw; coded cells show their converted values.
    texts[0] = data.Column(1);
    texts[1] = data.Column(2);
    texts[2] = input.Medium;
    texts[3] = data.Column(4);
    texts[4] = data.Column(5);
    texts[5] = data.Column(6);
    texts[6] = input.PureMedium ? QStringLiteral("без особых свойств")
                                : QStringLiteral("обладает особыми свойствами");
    texts[7] = input.Aggressiveness;
    texts[8] = data.Column(9);
    texts[9] = input.ComplexGeometry ? QStringLiteral("сложная") : QStringLiteral("простая");
    texts[10] = input.Zones == 1  ? QStringLiteral("однозонное")
                : input.Zones > 1 ? QStringLiteral("многозонное")
                                  : QString();
    texts[11] = data.Column(12);
    texts[12] = input.ControlType;
    texts[13] = data.Column(14);
    texts[14] = data.Column(15);
    // The raw accuracy text plus a percent sign, so an empty cell shows just "%" even though 5 is
    // searched.
    texts[15] = data.Column(16) + QStringLiteral("%");
    texts[16] = input.ExProtection;
    texts[17] = input.GasGroup;
    texts[18] = input.TemperatureClass;
    texts[19] = input.LocalIndication;
    texts[20] = data.Column(21);
    texts[21] = data.Column(22);
    texts[22] = data.Column(23);
}

// One position is counted per processed row, whether or not a model was written. Example: the 7th
// of 20 sets the bar to 35. A total of 0 skips the bar and so avoids dividing by zero.
void StepBatchProgress(BatchProgress& progress) {
    const int done = progress.PositionsDone() + 1;
    const int total = progress.PositionTotal();
    progress.SetPositionsDone(done);
    if (total > 0)
        progress.SetProgressBar(done * 100 / total);
    progress.SetProgressLabel(QStringLiteral("Обработано позиций: %1 из %2").arg(done).arg(total));
    progress.Repaint();
}

int CountSheetRows(office::Workbook& workbook, int sheet) {
    office::Worksheet& worksheet = workbook.Sheet(sheet);
    // Example: rows 6 to 10 filled and row 11 empty give 11 - 6 = 5. A sheet filled down to its
    // last row stops at kRowCount.
    int row = 6;
    while (row <= office::Worksheet::kRowCount && !worksheet.CellText(row, 2).isEmpty())
        ++row;
    return row - 6;
}

int MaxBatchRows() {
    // The smallest of the in-memory cap and the two package limits divided by their per-row byte
    // costs, so the tightest one decides.
    const office::PackageLimits limits = office::Limits();
    return int(std::min<std::int64_t>({kMaxBatchRowsInMemory,
                                       limits.maxPartBytes / kMarkedRowPartBytes,
                                       limits.maxTotalBytes / kMarkedRowBytes}));
}

namespace {

// The bytes a text takes in the document's XML.
std::int64_t WrittenBytes(const QString& text) {
    // Example: "A&Б" counts 1 + 5 + 2 = 8 bytes. Each surrogate half counts 2, so a character
    // outside the basic plane counts 4.
    std::int64_t bytes = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == u'\t')
            bytes += kSpecBreakBytes;
        else if (u == u'&')
            bytes += 5;
        else if (u == u'<' || u == u'>')
            bytes += 4;
        else
            bytes += u < 0x80 ? 1 : u < 0x800 || QChar::isSurrogate(u) ? 2 : 3;
    }
    return bytes;
}

// The specification the rows of a sheet would write, each row with a model.
class SpecGrowth {
public:
    // Adds one data row's estimated specification bytes: its loop name heading, the model's rows
    // and, for a filled column 1, the position heading and the designations.
    void AddRow(office::Worksheet& worksheet, int row, const QString& loopName) {
        // The loop name row: column 2, " ", column 4, "...", column 5, " C".
        bytes_ += kSpecHeadingRowBytes + 6 + Text(row, 2, loopName) +
                  Text(row, 4, worksheet.CellText(row, 4)) +
                  Text(row, 5, worksheet.CellText(row, 5));
        // The model is not known yet: a sensor's rows with both accessories.
        bytes_ += kSpecRowsPerModel * kSpecModelRowBytes +
                  (kSpecRowsPerModel - 1) * kSpecAccessoryLeadBytes;
        const QString position = worksheet.CellText(row, 1);
        if (!position.isEmpty()) {
            // Its heading, and the designation made of it in each of the model's rows.
            const std::int64_t tag = Text(row, 1, position);
            bytes_ +=
                kSpecHeadingRowBytes + tag + kSpecRowsPerModel * (tag + kSpecDesignationAddedBytes);
        }
    }

    void RefuseOverCap(const QString& path, int sheet, int rows) const {
        // The estimate gets a 10 % margin and is compared with the tighter of the part and total
        // limits. Example: 900,000 becomes 990,000 and is refused under a cap of 950,000.
        const office::PackageLimits limits = office::Limits();
        const std::int64_t cap = std::min(limits.maxPartBytes, limits.maxTotalBytes);
        const std::int64_t estimate = bytes_ + bytes_ / 10;
        if (estimate <= cap)
            return;
        // Only columns 1 to 5 are measured, so one letter names the column. Example: column 4, row
        // 12 is shown as D12.
        throw platform::Exception(
            QStringLiteral("Файл \"%1\": спецификация по %2 строкам данных листа %3 заняла бы "
                           "около %4 байт, а часть документа больше %5 байт программа не "
                           "читает. Самый длинный текст — в ячейке %6%7 (%8 знаков). Сократите "
                           "тексты столбцов 1, 2, 4 и 5 или разделите таблицу на несколько книг.")
                .arg(QDir::toNativeSeparators(path))
                .arg(rows)
                .arg(sheet)
                .arg(estimate)
                .arg(cap)
                .arg(QChar(u'A' + longest_.column - 1))
                .arg(longest_.row)
                .arg(longest_.length));
    }

private:
    struct Seen {
        QString text; // held, so that its characters cannot be another text's
        std::int64_t bytes = 0;
    };
    struct Cell {
        int row = 0, column = 0;
        // Starting at -1 lets the first non-empty text become the longest.
        qsizetype length = -1;
    };

    // Rows mostly share their texts (one string of the workbook): each is measured once.
    std::int64_t Text(int row, int column, const QString& text) {
        // Empty texts add no bytes and cannot become the longest.
        if (text.isEmpty())
            return 0;
        if (text.size() > longest_.length)
            longest_ = {row, column, text.size()};
        // One cache slot for each of columns 1 to 5. A text with the same data pointer and size as
        // the last one seen in that column reuses its byte count; anything else is measured and
        // replaces the slot.
        Seen& seen = seen_[size_t(column - 1)];
        if (text.constData() != seen.text.constData() || text.size() != seen.text.size())
            seen = {text, WrittenBytes(text)};
        return seen.bytes;
    }

    std::int64_t bytes_ = 0;
    std::array<Seen, 5> seen_;
    Cell longest_;
};

} // namespace

void RefuseOversizedSheet(office::Workbook& workbook, int sheet, bool withSpecification) {
    office::Worksheet& worksheet = workbook.Sheet(sheet);
    const int maxRows = MaxBatchRows();
    SpecGrowth growth;
    int rows = 0;
    // The count runs to maxRows + 1, so exactly maxRows rows pass and one more is refused. That
    // extra row is not added to the estimate.
    for (; rows <= maxRows && 6 + rows <= office::Worksheet::kRowCount; ++rows) {
        const QString loopName = worksheet.CellText(6 + rows, 2);
        if (loopName.isEmpty())
            break;
        if (withSpecification && rows < maxRows)
            growth.AddRow(worksheet, 6 + rows, loopName);
    }
    if (rows > maxRows)
        throw platform::Exception(
            QStringLiteral("Файл \"%1\": на листе %2 больше %3 строк данных (заполненный столбец 2 "
                           "со строки 6); пакетный поиск обрабатывает не больше %3 строк. "
                           "Разделите таблицу на несколько книг.")
                .arg(QDir::toNativeSeparators(workbook.Path()))
                .arg(sheet)
                .arg(maxRows));
    // The byte estimate applies only when a specification will be written.
    if (withSpecification)
        growth.RefuseOverCap(workbook.Path(), sheet, rows);
}

int CountPositions(const QString& sourcePath) {
    // Uses its own instance and quits without saving; the workbook is only read.
    ExcelInstance excel;
    office::Worksheet* worksheet = nullptr;
    OpenExcelWorksheet(excel, worksheet, sourcePath, 1);
    const int total = CountSheetRows(*excel.Workbook, 1);
    QuitExcel(excel);
    return total;
}

namespace {

// One copy of each text the run's records hold: rows repeat the same loop names and model texts,
// and a cell may hold up to 32,767 characters.
class SharedTexts {
public:
    void Share(QString& text) {
        if (text.isEmpty())
            return;
        // The set's stored copy replaces the text, so equal texts across records share one buffer.
        text = *texts_.insert(text);
    }
    void Share(SpecRecord& record) {
        for (QString* text : {&record.Designation, &record.Description, &record.Mark,
                              &record.ProducerName, &record.Unit, &record.Quantity,
                              &record.LoopPosition, &record.LoopName})
            Share(*text);
    }

private:
    QSet<QString> texts_;
};

// Column 24 and, when a specification is written, the specification records of the chosen
// model.
void WriteChosenModel(office::Worksheet& worksheet, int row, const stTTblData& data,
                      BatchTemperatureModel& model, std::vector<SpecRecord>* records,
                      SharedTexts& shared) {
    QString code, explanation;
    model.GetOrderingCode(code, explanation);
    // Older comments on the cell are cleared first, so only the current explanation stays. An
    // empty explanation leaves the cell without a comment.
    if (!code.isEmpty()) {
        worksheet.SetCellText(row, 24, code);
        worksheet.ClearComments(row, 24);
        if (!explanation.isEmpty())
            worksheet.AddComment(row, 24, explanation);
    } else {
        // A model without an ordering code still marks the row, with the model's name in the
        // message.
        worksheet.SetCellText(
            row, 24,
            QStringLiteral("Отсутствуют данные о карте заказа выбранной модели ") +
                model.GetModelName() + QStringLiteral(" в базе данных"));
    }

    if (!records)
        return; // nobody reads them
    std::array<FormattedSpecRecord, 3> rows;
    int count = 0;
    model.GetSpecText(data.Column(1), rows, count);
    // Never more than the array holds, whatever count the model reports.
    for (int k = 0; k < count && k < 3; ++k) {
        SpecRecord record;
        static_cast<FormattedSpecRecord&>(record) = rows[k];
        // Only the model's first row carries the headings, so a sensor and its accessories sit
        // under one position and one loop name. Example: columns 2, 4 and 5 holding "Supply", "0"
        // and "120" give "Supply 0...120 C".
        if (k == 0) {
            record.LoopPosition = data.Column(1);
            record.LoopName = data.Column(2) + u' ' + data.Column(4) + QStringLiteral("...") +
                              data.Column(5) + QStringLiteral(" C");
        }
        shared.Share(record);
        records->push_back(std::move(record));
    }
}

// The display text of the exception being handled.
QString ErrorText() {
    // Rethrows the exception being handled to classify it, so it may be called only inside a catch
    // block.
    try {
        throw;
    } catch (const std::exception& e) {
        return platform::ExceptionText(e);
    } catch (...) {
        return QStringLiteral("Неизвестная ошибка");
    }
}

QString Quoted(const QString& path) {
    return u'"' + QDir::toNativeSeparators(path) + u'"';
}

} // namespace

BatchSaved RunTemperatureBatch(const QString& sourcePath, const QString& specPath,
                               const TemperatureBatchServices& services) {
    ExcelInstance excel;
    office::Worksheet* worksheet = nullptr;
    // Opens sheet 1 in a fresh instance. The other overload saves and quits it on every path that
    // gets past its checks.
    OpenExcelWorksheet(excel, worksheet, sourcePath, 1);
    return RunTemperatureBatch(excel, specPath, services);
}

BatchSaved RunTemperatureBatch(ExcelInstance& excel, const QString& specPath,
                               const TemperatureBatchServices& services) {
    if (excel.IsEmpty())
        throw platform::Exception(QStringLiteral("Таблица исходных данных не открыта"));
    const QString sourcePath = excel.Workbook->Path();
    office::Worksheet& worksheet = excel.Workbook->Sheet(1);
    // Checked before anything is written, so a refused sheet leaves the workbook untouched. The
    // byte estimate is made only when a specification path is given.
    RefuseOversizedSheet(*excel.Workbook, 1, !specPath.isEmpty());
    std::vector<SpecRecord> records;
    SharedTexts shared;
    try {
        // data and requirementTexts are reused across rows. Each row gets a fresh requirement.
        stTTblData data;
        std::array<QString, 23> requirementTexts;
        for (int row = 6;
             row <= office::Worksheet::kRowCount && !worksheet.CellText(row, 2).isEmpty(); ++row) {
            ReadTemperatureRow(row, worksheet, data);
            TemperatureInputData input;
            ConvertTemperatureRow(input, data, services.Settings);
            const BatchResultList results = services.Search(input);

            // One result is taken without asking and several go to the user. No result leaves
            // column 24 as it was, but the position is still counted.
            int chosen = -1;
            if (results.size() == 1) {
                chosen = 0;
            } else if (results.size() > 1) {
                QStringList names;
                names.reserve(int(results.size()));
                for (const auto& model : results)
                    names << model->GetFullName();
                FillReviseForm(data, input, requirementTexts);
                // A declined choice writes nothing for the row.
                if (services.Chooser.ChooseModel(names, results, requirementTexts, chosen))
                    services.Progress.Repaint();
                else
                    chosen = -1;
            }
            // The chooser's index is checked against the results before use.
            if (chosen >= 0 && chosen < int(results.size()))
                WriteChosenModel(worksheet, row, data, *results[chosen],
                                 specPath.isEmpty() ? nullptr : &records, shared);
            StepBatchProgress(services.Progress);
        }
    } catch (...) {
        // Keep the codes written so far; the error itself is what the user must see, and a save
        // that fails as well is told with it.
        const QString rowError = ErrorText();
        try {
            SaveAndQuitExcel(excel);
        } catch (...) {
            // Both the row error and the save error are reported in one message.
            throw platform::Exception(rowError + u'\n' + ErrorText());
        }
        // A successful save lets the original row error go on unchanged.
        throw;
    }

    // Neither file of the run may take the other's results. Each file is written whatever became
    // of the other; the message says of both.
    const QStringList runFiles = specPath.isEmpty() ? QStringList{sourcePath}
                                                    : QStringList{sourcePath, specPath};
    BatchSaved saved;
    std::exception_ptr workbookFailure;
    QString workbookError;
    try {
        // A workbook save error is held so the specification is still written.
        saved.Workbook = SaveAndQuitExcel(excel, services.AskOtherFile, runFiles);
    } catch (...) {
        workbookFailure = std::current_exception();
        workbookError = ErrorText();
    }
    if (specPath.isEmpty()) {
        if (workbookFailure)
            std::rethrow_exception(workbookFailure);
        return saved;
    }
    QString specError;
    try {
        // When the workbook was saved under another name, that name is also kept off, so the
        // specification cannot be saved over it.
        saved.Specification = WriteSpecRecords(
            specPath, records, services.Progress, services.AskOtherFile,
            saved.Workbook.isEmpty() ? runFiles : runFiles + QStringList{saved.Workbook},
            services.SpecTemplate);
    } catch (...) {
        specError = ErrorText();
    }
    // Each failure message tells where the other file went. Two failures give both errors, the
    // workbook's first.
    if (!workbookFailure && specError.isEmpty())
        return saved;
    if (!workbookFailure)
        throw platform::Exception(
            specError +
            QStringLiteral("\nТаблица исходных данных %1 сохранена.").arg(Quoted(saved.Workbook)));
    if (specError.isEmpty())
        throw platform::Exception(
            workbookError +
            QStringLiteral("\nСпецификация %1 записана.").arg(Quoted(saved.Specification)));
    throw platform::Exception(workbookError + u'\n' + specError);
}
