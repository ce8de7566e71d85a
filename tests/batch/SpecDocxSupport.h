#pragma once

#include "batch/SpecDocument.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <vector>

// Documents of the specification-writer tests, made and read back by python-docx.
namespace spec_test {

// Runs tests/batch/spec_docx.py with the arguments; fails the test when it fails.
QByteArray RunTool(const QStringList& arguments);
// A document with one table of `columns` columns; rows given by their column-2 text ("-" empty).
void MakeTable(const QString& path, int columns, const QStringList& rows);
// Table 1 as python-docx reads it: {"tables": n, "rows": [[{text, align, bold, underline}]]}.
QJsonObject Dump(const QString& path);
// The column-2 texts of table 1, as python-docx reads them.
QStringList NameColumn(const QString& path);
QByteArray Checksum(const QString& path);
// The specification template the build makes, and a fresh copy of it as a document.
QString TemplatePath();
void CopyTemplate(const QString& path);

// Records every call, as "Begin", "Repaint", "End", "Show", "Hide", "Label:<text>", "Bar:<n>".
class RecordingDisplay : public SpecWriteDisplay {
public:
    void BeginWork() override { Events.push_back(QStringLiteral("Begin")); }
    void Repaint() override { Events.push_back(QStringLiteral("Repaint")); }
    void EndWork() override { Events.push_back(QStringLiteral("End")); }
    void ShowWordBusyLabel() override { Events.push_back(QStringLiteral("Show")); }
    void HideWordBusyLabel() override { Events.push_back(QStringLiteral("Hide")); }
    void SetProgressLabel(const QString& text) override {
        Events.push_back(QStringLiteral("Label:") + text);
    }
    void SetProgressBar(int percent) override {
        Events.push_back(QStringLiteral("Bar:") + QString::number(percent));
    }
    int PositionsDone() const override { return Done; }
    int PositionTotal() const override { return Total; }

    QStringList Events;
    int Done = 0;
    int Total = 0;
};

} // namespace spec_test
