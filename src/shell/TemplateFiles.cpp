/*
 * Names and writes new workbooks and documents from templates. NewFileName settles the extension
 * of a user-chosen name. CreateFromTemplate opens the template package and rewrites its main
 * part's content type from template to document or sheet before saving.
 */
#include "shell/TemplateFiles.h"
#include "platform/office/OfficePackage.h"

#include <memory>

QString NewFileName(const QString& chosen, TemplateKind kind) {
    const QString newer =
        kind == TemplateKind::Workbook ? QStringLiteral(".xlsx") : QStringLiteral(".docx");
    // Drops the final 'x': ".xlsx" gives ".xls", ".docx" gives ".doc".
    const QString older = newer.left(4);
    if (chosen.endsWith(newer))
        return chosen;
    // "report.doc" becomes "report.docx".
    if (chosen.endsWith(older))
        return chosen + QLatin1Char('x');
    if (chosen.size() > 4)
        return chosen + newer;
    // Names of four characters or fewer, such as "abc", come back unchanged.
    return chosen;
}

void CreateFromTemplate(const QString& templatePath, const QString& target) {
    std::unique_ptr<office::Package> package = office::Package::Open(templatePath);
    const std::string main = package->MainPart();
    // A template's main part becomes a document's or a workbook's.
    QByteArray type = QByteArray::fromStdString(package->ContentType(main));
    type.replace("wordprocessingml.template.main+xml", "wordprocessingml.document.main+xml");
    type.replace("spreadsheetml.template.main+xml", "spreadsheetml.sheet.main+xml");
    package->SetOverride(main, type.toStdString());
    package->SaveAs(target);
}
