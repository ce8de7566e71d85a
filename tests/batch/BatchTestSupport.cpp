/*
 * Test helpers for batch processing. Source workbooks are built in one of two ways: by copying the
 * input template and filling its first sheet, or by writing raw sheet XML into a zip. FakeSearch
 * maps each requirement's producer text to a list of FakeModel copies. FakeModel fills
 * specification rows. ScriptedChooser records every prompt it gets and answers from a queue of
 * scripted choices.
 */
#include "BatchTestSupport.h"

#include "platform/OfficeTestSupport.h"
#include "platform/office/Workbook.h"

#include <QFile>
#include <gtest/gtest.h>

namespace batch_test {

QString InputTemplatePath() { return QStringLiteral(DRAVONEL_TEMPLATES "/input.xlsx"); }

void MakeSourceWorkbook(const QString& path, const std::vector<std::vector<QString>>& rows) {
    // The old file is removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(InputTemplatePath(), path)) << path.toStdString();
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    auto workbook = office::Workbook::Open(path);
    auto& sheet = workbook->Sheet(1);
    // Item rows[r][c] goes to sheet cell (r + 6, c + 1), so rows[0][0] lands in row 6, column 1.
    // Empty strings are skipped, which leaves the template's cell as it was.
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].isEmpty())
                sheet.SetCellText(int(r) + 6, int(c) + 1, rows[r][c]);
    workbook->Save();
}

std::vector<QString> CleanRow(const QString& tag, const QString& loopName, const QString& producer) {
    // The producer is the 23rd and last cell, matching the 23 requirement texts that the chooser
    // receives.
    return {tag, loopName, "Ж", "-50", "200", "1600", "О", "Н",  "120", "П",  "О",     "1",
            "А", "",       "",  "0,5", "Б/В", "",     "",  "ДА", "-40", "50", producer};
}

// A workbook of `rows` data rows whose loop names (or positions) share one text (XML-escaped
// here), the other column and the temperature range of their own: the texts a row takes into the
// specification.
void WriteRowsSharingText(const QString& path, int rows, const std::string& text, int column) {
    std::string escaped;
    // Escaping is needed because the text is spliced straight into XML.
    for (const char c : text)
        escaped += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    // The chosen column points to shared string 0, the single entry that holds the escaped text.
    // Every other column gets its own inline text. With column 2, row 6 gets "TE-6" in A and the
    // shared text in B.
    const auto cell = [&](char letter, const std::string& n, const std::string& own) {
        const std::string head = "<c r=\"" + std::string(1, letter) + n + "\" t=";
        return letter - 'A' + 1 == column ? head + "\"s\"><v>0</v></c>"
                                          : head + "\"inlineStr\"><is><t>" + own + "</t></is></c>";
    };
    std::string sheet = "<sheetData>";
    for (int r = 6; r < 6 + rows; ++r) {
        const std::string n = std::to_string(r);
        sheet += "<row r=\"" + n + "\">" + cell('A', n, "TE-" + n) + cell('B', n, "Контур " + n) +
                 "<c r=\"D" + n + "\"><v>-50</v></c><c r=\"E" + n + "\"><v>200</v></c></row>";
    }
    office_test::WriteZip(
        path, office_test::WorkbookParts({sheet + "</sheetData>"},
                                         "<si><t xml:space=\"preserve\">" + escaped + "</t></si>"));
}

void FakeModel::GetSpecText(const QString& tag, std::array<FormattedSpecRecord, 3>& rows,
                            int& count) {
    // Row 0 describes the model itself, and rows 1 to Accessories hold accessories. So count ends
    // at 1 + Accessories, and with three slots Accessories must stay at or below 2.
    rows[0] = {tag + QStringLiteral("-поз"), Name + QStringLiteral(" описание"), Code,
               QStringLiteral("Изготовитель"), QStringLiteral("шт."), QStringLiteral("1")};
    count = 1;
    for (int k = 1; k <= Accessories; ++k, ++count)
        rows[k] = {QString(), QStringLiteral("Принадлежность %1 к поз. ").arg(k) + tag,
                   QStringLiteral("ACC-%1").arg(k), QStringLiteral("Изготовитель"),
                   QStringLiteral("шт."), QStringLiteral("1")};
}

BatchModelSearch FakeSearch::Function() {
    // The lambda captures this, so the FakeSearch must outlive the returned function. A producer
    // that has no entry yields an empty list.
    return [this](const TemperatureInputData& input) {
        BatchResultList results;
        // The loop name is not part of the requirement; the rows carry it in the producer
        // column's mapped text, which the tests set per row.
        const auto found = Fits.find(input.Producer);
        if (found != Fits.end())
            for (const FakeModel& model : found->second)
                results.push_back(std::make_unique<FakeModel>(model));
        return results;
    };
}

bool ScriptedChooser::ChooseModel(const QStringList& names, const BatchResultList& results,
                                  const std::array<QString, 23>& texts, int& chosen) {
    EXPECT_EQ(names.size(), int(results.size()));
    EXPECT_EQ(chosen, -1);
    Shown.push_back(names);
    Requirements.push_back(texts);
    // Answers are consumed from the front. When they run out, -1 cancels: the call returns false
    // and leaves chosen untouched, although the prompt is still recorded.
    const int answer = Answers.empty() ? -1 : Answers.front();
    if (!Answers.empty())
        Answers.erase(Answers.begin());
    if (answer < 0)
        return false;
    chosen = answer;
    return true;
}

} // namespace batch_test
