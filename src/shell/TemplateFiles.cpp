#include "shell/TemplateFiles.h"
#include "platform/Exceptions.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <list>
#include <memory>
#include <zip.h>

using platform::Exception;

QString NewFileName(const QString& chosen, TemplateKind kind) {
    const QString newer =
        kind == TemplateKind::Workbook ? QStringLiteral(".xlsx") : QStringLiteral(".docx");
    const QString older = newer.left(4);
    if (chosen.endsWith(newer))
        return chosen;
    if (chosen.endsWith(older))
        return chosen + QLatin1Char('x');
    if (chosen.size() > 4)
        return chosen + newer;
    return chosen;
}

namespace {

QString ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

[[noreturn]] void RaiseFileError(const QString& file, const QString& reason) {
    throw Exception(QStringLiteral("Не удалось создать файл \"%1\": %2").arg(file, reason));
}

[[noreturn]] void RaiseTemplateError(const QString& file, const QString& reason) {
    throw Exception(QStringLiteral("Шаблон \"%1\" не читается: %2").arg(file, reason));
}

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ZipCloser>;

// The package's content types with the template's main part turned into a document's or a
// workbook's.
QByteArray AsNewFile(QByteArray types) {
    types.replace("wordprocessingml.template.main+xml", "wordprocessingml.document.main+xml");
    types.replace("spreadsheetml.template.main+xml", "spreadsheetml.sheet.main+xml");
    return types;
}

QByteArray ReadEntry(zip_t* archive, zip_uint64_t index, const QString& file) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, index, 0, &st) != 0)
        RaiseTemplateError(file, QString::fromLocal8Bit(zip_strerror(archive)));
    QByteArray data(static_cast<qsizetype>(st.size), Qt::Uninitialized);
    zip_file_t* entry = zip_fopen_index(archive, index, 0);
    if (!entry)
        RaiseTemplateError(file, QString::fromLocal8Bit(zip_strerror(archive)));
    const zip_int64_t got = zip_fread(entry, data.data(), st.size);
    zip_fclose(entry);
    if (got < 0 || static_cast<zip_uint64_t>(got) != st.size)
        RaiseTemplateError(file, QString::fromLocal8Bit(zip_strerror(archive)));
    return data;
}

} // namespace

void CreateFromTemplate(const QString& templatePath, const QString& target) {
    if (!QFileInfo(templatePath).isFile())
        RaiseTemplateError(templatePath, QStringLiteral("файл не найден"));
    int code = 0;
    Archive source(
        zip_open(QFile::encodeName(templatePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!source)
        RaiseTemplateError(templatePath, ZipErrorText(code));
    const char* const typesName = "[Content_Types].xml";
    if (zip_name_locate(source.get(), typesName, 0) < 0)
        RaiseTemplateError(templatePath, QStringLiteral("нет описания частей пакета"));

    // The copy is made beside the target and renamed over it only when complete.
    const QFileInfo targetInfo(target);
    QTemporaryFile part(targetInfo.absolutePath() + QStringLiteral("/.") + targetInfo.fileName() +
                        QStringLiteral(".XXXXXX"));
    if (!part.open())
        RaiseFileError(target, part.errorString());
    const QByteArray partName = QFile::encodeName(part.fileName());
    part.close();
    Archive copy(zip_open(partName.constData(), ZIP_TRUNCATE, &code));
    if (!copy)
        RaiseFileError(target, ZipErrorText(code));

    std::list<QByteArray> buffers; // what the copy reads from until it is written
    const zip_int64_t count = zip_get_num_entries(source.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* name = zip_get_name(source.get(), index, ZIP_FL_ENC_RAW);
        if (!name)
            RaiseTemplateError(templatePath, QString::fromLocal8Bit(zip_strerror(source.get())));
        const QByteArray entryName(name);
        zip_int64_t added = 0;
        if (entryName.endsWith('/')) {
            added = zip_dir_add(copy.get(), name, ZIP_FL_ENC_RAW);
        } else {
            zip_source_t* data = nullptr;
            if (entryName == typesName) {
                buffers.push_back(AsNewFile(ReadEntry(source.get(), index, templatePath)));
                data = zip_source_buffer(copy.get(), buffers.back().constData(),
                                         static_cast<zip_uint64_t>(buffers.back().size()), 0);
            } else {
                data = zip_source_zip(copy.get(), source.get(), index, 0, 0, -1);
            }
            if (!data)
                RaiseTemplateError(templatePath, QString::fromLocal8Bit(zip_strerror(copy.get())));
            added = zip_file_add(copy.get(), name, data, ZIP_FL_ENC_RAW);
            if (added < 0)
                zip_source_free(data);
        }
        if (added < 0)
            RaiseFileError(target, QString::fromLocal8Bit(zip_strerror(copy.get())));
    }
    // The source must stay open until the copy has read its entries.
    if (zip_close(copy.get()) != 0)
        RaiseFileError(target, QString::fromLocal8Bit(zip_strerror(copy.get())));
    copy.release();
    if (std::rename(partName.constData(), QFile::encodeName(target).constData()) != 0)
        RaiseFileError(target, QString::fromLocal8Bit(std::strerror(errno)));
}
