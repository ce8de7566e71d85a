/*
 * Builds and inspects .docx files for the specification tests by running the Python tool under
 * /usr/bin/python3 and taking what it prints to standard output. Making a table and dumping table
 * 1 as JSON both go through RunTool. NameColumn reads column 2 back from that dump. Checksum
 * hashes a file's raw bytes, so two writes can be compared byte for byte.
 */
#include "SpecDocxSupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

namespace spec_test {

QByteArray RunTool(const QStringList& arguments) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral(DRAVONEL_SPEC_TOOL)} + arguments);
    // The wait lasts up to 60 s. EXPECT rather than ASSERT lets the test go on after a failure,
    // and whatever the tool printed is still returned; for Dump that may be empty, giving an empty
    // object.
    const bool finished = python.waitForFinished(60000);
    EXPECT_TRUE(finished && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0)
        << arguments.join(' ').toStdString() << ": "
        << python.readAllStandardError().toStdString();
    return python.readAllStandardOutput();
}

void MakeTable(const QString& path, int columns, const QStringList& rows) {
    RunTool(QStringList{QStringLiteral("table"), path, QString::number(columns)} + rows);
}

QJsonObject Dump(const QString& path) {
    return QJsonDocument::fromJson(RunTool({QStringLiteral("dump"), path})).object();
}

QStringList NameColumn(const QString& path) {
    QStringList out;
    const QJsonArray rows = Dump(path)[QStringLiteral("rows")].toArray();
    for (const QJsonValue& row : rows) {
        const QJsonArray cells = row.toArray();
        // Index 1 is column 2. A row with fewer cells yields "<no cell 2>", so the list keeps one
        // entry per row.
        out << (cells.size() > 1 ? cells.at(1).toObject()[QStringLiteral("text")].toString()
                                 : QStringLiteral("<no cell 2>"));
    }
    return out;
}

QByteArray Checksum(const QString& path) {
    QFile file(path);
    // A file that can't be opened gives an empty array instead of a hash.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

QString TemplatePath() { return QStringLiteral(DRAVONEL_TEMPLATES "/spec.dotx"); }

void CopyTemplate(const QString& path) {
    office::Document::CreateFromTemplate(TemplatePath(), path);
}

} // namespace spec_test
