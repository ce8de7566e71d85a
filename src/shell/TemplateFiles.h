#pragma once

#include <QString>

// New workbooks and specifications made from their templates.

enum class TemplateKind { Workbook, Document };

// The name a new-file command writes for the name the user chose: unchanged when it already
// ends with the new extension (".xlsx", ".docx"), the old one (".xls", ".doc") completed to the
// new, else the new extension appended, as long as the name is longer than four characters.
// Letter case counts: "a.XLS" becomes "a.XLS.xlsx".
QString NewFileName(const QString& chosen, TemplateKind kind);

// Writes `target` as a copy of the template at `templatePath`; a document template becomes a
// document (its main part's content type), a workbook template a workbook. The file appears
// whole or not at all: an existing target is replaced only once the copy is complete. Raises
// platform::Exception naming the file and the reason when the template is missing or damaged or
// the target cannot be written; nothing is written then.
void CreateFromTemplate(const QString& templatePath, const QString& target);
