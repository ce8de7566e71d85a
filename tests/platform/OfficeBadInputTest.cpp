/*
 * Tests how the office readers and writers handle bad input and failed saves. Each case builds a
 * file, mostly a ZIP made with WriteZip from WorkbookParts or DocumentParts. It then opens the
 * file through office::Workbook or office::Document and turns the thrown error into text through
 * Error. The text must name the file and a reason, and a checksum taken before opening must match
 * afterwards. Caps lowers the package limits for one scope so that size cases trip on small
 * inputs. Other tests swap in a failing read hook, lower the process file-size limit or mount a
 * tiny memory file system, then check that no temporary file remains.
 */
#include "OfficeTestSupport.h"
#include "platform/office/Document.h"
#include "platform/office/OfficePackage.h"
#include "platform/office/Workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <sys/resource.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <zip.h>

using namespace office_test;
using office::EOfficeError;

namespace {

// Lowers the package caps for one test.
class Caps {
public:
    // Keeps the limits that SetLimits hands back and restores them in the destructor, so the
    // lowered caps last exactly as long as the Caps object. Tests create it after building their
    // input, so only the opening and saving run under it.
    explicit Caps(office::PackageLimits limits) : previous_(office::SetLimits(limits)) {}
    ~Caps() { office::SetLimits(previous_); }

private:
    office::PackageLimits previous_;
};

// Turns whatever f throws into text. An EOfficeError gives its own message, and any other
// std::exception gets the "<not told> " prefix so that a reason check fails visibly. A call that
// throws nothing gives "<no error>". Throws not derived from std::exception pass through.
std::string Error(const std::function<void()>& f) {
    try {
        f();
    } catch (const EOfficeError& e) {
        return e.Message().toStdString();
    } catch (const std::exception& e) {
        return std::string("<not told> ") + e.what();
    }
    return "<no error>";
}

// Appends n copies of s after reserving the full length; for example Repeat("ж", 32768) is 65536
// bytes, since that letter takes two bytes in UTF-8.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    out.reserve(s.size() * size_t(n));
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// Picks the class a case opens its file with.
enum class Reader { Workbook, Document };

// One bad-input case. make writes the file at path, and reason is text the error must contain.
// use, when set, replaces the workbook's default cell read, or runs after the document's table
// count.
struct BadCase {
    const char* name;
    Reader reader;
    std::function<void(const QString& path)> make;
    const char* reason; // part of the message
    std::function<void(const QString& path)> use = {};
};

// Writes the bytes as the whole file, replacing earlier content; used for inputs that are not ZIP
// packages.
void Bytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// One shared-string cell A1 pointing at index 5, so a reader must find a sixth string; the cases
// vary how many strings the package holds.
const std::string kSheet =
    "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>5</v></c></row></sheetData>";

class BadInputTest : public ::testing::TestWithParam<BadCase> {
protected:
    // Each test gets its own folder, removed with the fixture.
    QTemporaryDir dir;
};

TEST_P(BadInputTest, ClearErrorNamingFileAndReasonAndNothingChanged) {
    const BadCase& c = GetParam();
    const QString path = dir.path() + QStringLiteral("/input.bin");
    c.make(path);
    const QByteArray sum = Checksum(path);
    // The three caps are 1048576 (1 << 20), 1572864 (3 << 19) and 50. PartTooLargeWhenInflated,
    // PackageTooLargeInTotal and TooManyEntries are each sized to go past one of these values.
    Caps caps({1 << 20, 3 << 19, 50});
    const std::string error = Error([&] {
        // For a workbook the default read is row 1, column 1 of sheet 1, which reaches kSheet's
        // shared-string cell.
        if (c.reader == Reader::Workbook) {
            auto book = office::Workbook::Open(path);
            if (c.use)
                c.use(path);
            else
                book->Sheet(1).CellText(1, 1);
        } else {
            auto doc = office::Document::Open(path);
            doc->TableCount();
            if (c.use)
                c.use(path);
        }
    });
    // Printing error on failure shows the message actually produced.
    EXPECT_NE(error.find("input.bin"), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // Reading must leave the file's bytes alone even when it fails.
    EXPECT_EQ(Checksum(path), sum);
}

// Each case is named by its name field through the generator at the end. The makers fail at later
// and later stages: a missing file, then package structure, then single cells and relationships.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputTest,
    ::testing::Values(
        BadCase{"Missing", Reader::Workbook, [](const QString&) {}, "файл не найден"},
        BadCase{"NotAZip", Reader::Workbook, [](const QString& p) { Bytes(p, "Позиция;Контур\n"); },
                "не ZIP-архив"},
        BadCase{"OldBinaryOrEncrypted", Reader::Workbook,
                [](const QString& p) {
                    // Eight fixed leading bytes, then 600 zero bytes; the case expects the format
                    // to be told from those leading bytes.
                    Bytes(p, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) +
                                 QByteArray(600, '\0'));
                },
                "старого двоичного формата"},
        // Larger than the end of a package is looked for in: still told by its first bytes.
        BadCase{"LargeOldBinary", Reader::Document,
                [](const QString& p) {
                    Bytes(p, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) +
                                 QByteArray(300000, 'x'));
                },
                "старого двоичного формата"},
        BadCase{"ZipWithoutParts", Reader::Workbook,
                [](const QString& p) {
                    // A valid ZIP with only a text entry, so there is no content types
                    // description.
                    WriteZip(p, {{"readme.txt", "x"}});
                },
                "нет описания типов"},
        BadCase{
            "NoMainPart", Reader::Document,
            [](const QString& p) {
                // The content types description is present but declares nothing.
                WriteZip(
                    p,
                    {{"[Content_Types].xml",
                      "<Types "
                      "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"}});
            },
            "нет главной части"},
        BadCase{"DocumentAsWorkbook", Reader::Workbook,
                [](const QString& p) { WriteZip(p, DocumentParts("")); },
                "не является книгой Excel"},
        BadCase{"WorkbookAsDocument", Reader::Document,
                [](const QString& p) { WriteZip(p, WorkbookParts({"<sheetData/>"})); },
                "не является документом Word"},
        BadCase{"SheetBeyondCount", Reader::Workbook,
                [](const QString& p) { WriteZip(p, WorkbookParts({"<sheetData/>"})); },
                "нет листа с номером 2",
                [](const QString& p) { office::Workbook::Open(p)->Sheet(2); }},
        BadCase{"SharedStringOutOfRange", Reader::Workbook,
                [](const QString& p) { WriteZip(p, WorkbookParts({kSheet}, "<si><t>a</t></si>")); },
                "нет общей строки с номером 5"},
        BadCase{"MissingSharedStringsPartIsNamed", Reader::Workbook,
                [](const QString& p) {
                    // Builds a workbook with one shared string and then drops that entry, so only
                    // the part itself is missing from the ZIP.
                    Parts parts = WorkbookParts({kSheet}, "<si><t>a</t></si>");
                    std::erase_if(parts, [](const auto& part) {
                        return part.first == "xl/sharedStrings.xml";
                    });
                    WriteZip(p, parts);
                },
                "часть \"xl/sharedStrings.xml\": отсутствует"},
        BadCase{"SharedStringCellsWithoutTheStringsPart", Reader::Workbook,
                [](const QString& p) { WriteZip(p, WorkbookParts({kSheet})); },
                "часть \"xl/sharedStrings.xml\": отсутствует"},
        BadCase{"SharedTextLongerThanACellHolds", Reader::Workbook,
                [](const QString& p) {
                    // Five short strings and then a sixth, which sits at index 5, with 32768
                    // letters. That is one past the 32767 the next case's message gives as a
                    // cell's limit. The message counts letters, not the 65536 bytes.
                    WriteZip(p, WorkbookParts({kSheet}, "<si><t>a</t></si><si><t>a</t></si><si>"
                                                        "<t>a</t></si><si><t>a</t></si><si><t>a</t>"
                                                        "</si><si><t>" +
                                                            Repeat("ж", 32768) + "</t></si>"));
                },
                "файл повреждён: в ячейке A1 листа \"Лист1\" текст длиной 32768 знаков"},
        BadCase{"InlineTextLongerThanACellHolds", Reader::Workbook,
                [](const QString& p) {
                    // Inline text of 40000 letters in B6, read through use as CellText(6, 2), so
                    // row comes first and column second.
                    WriteZip(p, WorkbookParts({"<sheetData><row r=\"6\"><c r=\"B6\" "
                                               "t=\"inlineStr\"><is><t>" +
                                               Repeat("z", 40000) +
                                               "</t></is></c></row></sheetData>"}));
                },
                "в ячейке B6 листа \"Лист1\" текст длиной 40000 знаков, а ячейка вмещает не "
                "больше 32767",
                [](const QString& p) { office::Workbook::Open(p)->Sheet(1).CellText(6, 2); }},
        // Which of two cells of one address a reader takes is anybody's guess.
        BadCase{"DuplicateCellReference", Reader::Workbook,
                [](const QString& p) {
                    // Two cells in row 6 both carry the address B6; the expected message names the
                    // sheet part, the address and the row.
                    WriteZip(p, WorkbookParts({"<sheetData><row r=\"6\"><c r=\"B6\"><v>1</v></c>"
                                               "<c r=\"B6\"><v>2</v></c></row></sheetData>"}));
                },
                "часть \"xl/worksheets/sheet1.xml\": файл повреждён: ячейка \"B6\" повторяется в "
                "строке 6"},
        // A reference that is no cell, or one of another row, would hide the row's own cell.
        BadCase{"RowZeroReference", Reader::Workbook,
                [](const QString& p) {
                    // A0 has row zero and stands in row 6 before B6. Reading A6 through use must
                    // refuse rather than take A0 as that row's column A.
                    WriteZip(p, WorkbookParts({"<sheetData><row r=\"6\"><c r=\"A0\" "
                                               "t=\"inlineStr\"><is><t>чужая</t></is></c><c "
                                               "r=\"B6\"><v>1</v></c></row></sheetData>"}));
                },
                "часть \"xl/worksheets/sheet1.xml\": файл повреждён: ячейка с адресом \"A0\" в "
                "строке 6",
                [](const QString& p) { office::Workbook::Open(p)->Sheet(1).CellText(6, 1); }},
        BadCase{"ReferenceOfAnotherRow", Reader::Workbook,
                [](const QString& p) {
                    // B7 is placed inside row 6.
                    WriteZip(p, WorkbookParts({"<sheetData><row r=\"6\"><c r=\"A6\"><v>1</v></c>"
                                               "<c r=\"B7\"><v>2</v></c></row></sheetData>"}));
                },
                "ячейка с адресом \"B7\" в строке 6"},
        BadCase{"ReferenceWithoutRow", Reader::Workbook,
                [](const QString& p) {
                    // "A" gives a column but no row number.
                    WriteZip(p, WorkbookParts({"<sheetData><row r=\"1\"><c "
                                               "r=\"A\"><v>1</v></c></row></sheetData>"}));
                },
                "ячейка с адресом \"A\" в строке 1"},
        BadCase{"DamagedPartData", Reader::Workbook,
                [](const QString& p) {
                    // Builds 200 rows so that the sheet's entry holds enough compressed data for
                    // the flipped byte to land inside it. The values r * 7919 % 100003 vary; row
                    // 200 gives 83755.
                    std::string rows = "<sheetData>";
                    for (int r = 1; r <= 200; ++r)
                        rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" +
                                std::to_string(r) + "\"><v>" + std::to_string(r * 7919 % 100003) +
                                "</v></c></row>";
                    WriteZip(p, WorkbookParts({rows + "</sheetData>"}));
                    // Reads the whole archive, changes one byte and writes it back from offset 0
                    // at the same length.
                    QFile f(p);
                    f.open(QIODevice::ReadWrite);
                    QByteArray bytes = f.readAll();
                    // A byte inside the sheet's deflated data, past its local header.
                    const qsizetype at = bytes.indexOf("xl/worksheets/sheet1.xml") + 24 + 40;
                    // XOR with a non-zero value always changes the byte; 0x55 flips four of its
                    // bits.
                    bytes[at] = char(bytes[at] ^ 0x55);
                    f.seek(0);
                    f.write(bytes);
                },
                "часть \"xl/worksheets/sheet1.xml\": не читается: "},
        BadCase{"MalformedSheetNamesThePart", Reader::Workbook,
                [](const QString& p) { WriteZip(p, WorkbookParts({"<sheetData><row>"})); },
                "xl/worksheets/sheet1.xml"},
        BadCase{"MalformedDocument", Reader::Document,
                [](const QString& p) { WriteZip(p, DocumentParts("<w:tbl><w:tr></w:tbl>")); },
                "word/document.xml"},
        BadCase{"PartTooLargeWhenInflated", Reader::Workbook,
                [](const QString& p) {
                    // 60000 copies of the 24-byte comment come to 1440000 bytes, past the
                    // 1048576-byte part cap.
                    WriteZip(p, WorkbookParts(
                                    {"<sheetData/>" + Repeat("<!-- padding padding -->", 60000)}));
                },
                "слишком велика после распаковки"},
        BadCase{"PackageTooLargeInTotal", Reader::Workbook,
                [](const QString& p) {
                    // Each sheet is about 720000 bytes, under the part cap, but the three together
                    // are about 2160000 bytes, past the 1572864-byte total. use reads all three so
                    // each one is inflated.
                    const std::string pad = Repeat("<!-- padding padding -->", 30000);
                    WriteZip(p, WorkbookParts({"<sheetData/>" + pad, "<sheetData/>" + pad,
                                               "<sheetData/>" + pad}));
                },
                "слишком велика после распаковки",
                [](const QString& p) {
                    auto book = office::Workbook::Open(p);
                    for (int i = 1; i <= 3; ++i)
                        book->Sheet(i).CellText(1, 1);
                }},
        BadCase{"TooManyEntries", Reader::Workbook,
                [](const QString& p) {
                    // Adds 60 extra entries on top of the workbook's own, which exceeds the entry
                    // cap of 50.
                    Parts parts = WorkbookParts({"<sheetData/>"});
                    for (int i = 0; i < 60; ++i)
                        parts.push_back({"extra/" + std::to_string(i) + ".bin", "x"});
                    WriteZip(p, parts);
                },
                "слишком много элементов"},
        BadCase{"DuplicateEntries", Reader::Workbook,
                [](const QString& p) {
                    Parts parts = WorkbookParts({"<sheetData/>"});
                    // This name differs from xl/workbook.xml only in letter case, and the case
                    // expects it reported as repeated, so names are compared without regard to
                    // case.
                    parts.push_back({"XL/Workbook.xml", "<x/>"});
                    WriteZip(p, parts);
                },
                "повторяется"},
        BadCase{"RelationshipLeavingThePackage", Reader::Workbook,
                [](const QString& p) {
                    // 21 is the length of "worksheets/sheet1.xml", which is replaced by a target
                    // that climbs out of the package's folders.
                    Parts parts = WorkbookParts({"<sheetData/>"});
                    for (auto& [name, data] : parts)
                        if (name == "xl/_rels/workbook.xml.rels")
                            data.replace(data.find("worksheets/sheet1.xml"), 21,
                                         "../../../etc/passwd");
                    WriteZip(p, parts);
                },
                "за пределы файла"}),
    [](const auto& p) { return std::string(p.param.name); });

// Files no package is that would cost the program all its memory or wait for good if read: refused
// at once, naming the file, for no more memory than a workbook of one cell takes. The 30 GB file
// is larger than any package the reader takes; the 1.5 GB one has no end record where a package
// has it.
struct HugeOrNoFile {
    // Test name suffix, also printed by PrintTo.
    const char* name;
    // Kind of file that MakeNoPackage creates at the path.
    NoPackage kind;
    // File length in bytes; the fifo case passes 0.
    std::int64_t bytes;
    const char* reason;
};
// Lets gtest print a parameter by its name instead of dumping its bytes.
void PrintTo(const HugeOrNoFile& c, std::ostream* os) {
    *os << c.name;
}

// Combine pairs each file kind with both readers, giving six tests.
class NoPackageFiles : public ::testing::TestWithParam<std::tuple<Reader, HugeOrNoFile>> {
protected:
    QTemporaryDir dir;
};

// Opens a normal one-cell file first to measure what a good open costs, then opens the bad file.
// The bad open must finish in under a second and peak at no more than 4 MiB above the normal one.
// The printed table row shows the measured figures.
TEST_P(NoPackageFiles, AreRefusedAtOnceNamingTheFile) {
    const auto& [reader, c] = GetParam();
    const bool isBook = reader == Reader::Workbook;
    const QString path = dir.path() + (isBook ? QStringLiteral("/src.xlsx") : "/spec.docx");
    const QString usual = dir.path() + (isBook ? QStringLiteral("/usual.xlsx") : "/usual.docx");
    WriteZip(usual, isBook ? WorkbookParts({kSheet}, "<si><t>a</t></si>") : DocumentParts(""));
    MakeNoPackage(path, c.kind, c.bytes);
    std::string error;
    // CostOf measures the closure, and each open overwrites error through the reference, so it is
    // checked right after each call.
    const auto open = [&](const QString& file) {
        return CostOf(file, [&] {
            error = Error([&] {
                if (isBook)
                    office::Workbook::Open(file);
                else
                    office::Document::Open(file);
            });
        });
    };
    const OpenCost normal = open(usual);
    // A baseline that itself fails would make the memory comparison meaningless.
    ASSERT_EQ(error, "<no error>");
    const OpenCost cost = open(path);
    std::printf("| %s | peak %.1f MB (a one-cell file %.1f MB) | %.3f s | %s |\n",
                ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                double(cost.peakBytes) / (1 << 20), double(normal.peakBytes) / (1 << 20),
                cost.seconds, error.c_str());
    // The message quotes the path with native separators.
    EXPECT_NE(error.find(QDir::toNativeSeparators(path).toStdString()), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_LT(cost.seconds, 1.0);
    // 4 << 20 allows 4194304 bytes above the baseline peak.
    EXPECT_LT(cost.peakBytes, normal.peakBytes + (std::int64_t(4) << 20));
}

INSTANTIATE_TEST_SUITE_P(
    Files, NoPackageFiles,
    ::testing::Combine(
        ::testing::Values(Reader::Workbook, Reader::Document),
        ::testing::Values(
            HugeOrNoFile{"Zeros1500MB", NoPackage::Zeros, 1500000000, "не ZIP-архив"},
            HugeOrNoFile{"Sparse30GB", NoPackage::Zeros, std::int64_t(30) << 30,
                         "занимает 32212254720 байт, а книга или документ, которые программа "
                         "читает, не больше "},
            HugeOrNoFile{"Fifo", NoPackage::Fifo, 0, "не ZIP-архив"})),
    [](const auto& p) {
        // Names such as WorkbookSparse30GB or DocumentFifo.
        return std::string(std::get<0>(p.param) == Reader::Workbook ? "Workbook" : "Document") +
               std::get<1>(p.param).name;
    });

// The longest archive comment the format allows puts the end record furthest from the file's end:
// still a workbook, for the program as for libzip.
TEST(OfficeBadInput, AnArchiveEndingInTheLongestCommentOpens) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/book.xlsx");
    // Six shared strings with "b" last, so kSheet's index 5 reads "b".
    WriteZip(path, WorkbookParts({kSheet}, "<si><t>a</t></si><si><t>a</t></si><si><t>a</t></si>"
                                           "<si><t>a</t></si><si><t>a</t></si><si><t>b</t></si>"));
    int error = 0;
    // Reopens the archive with libzip to add a comment of 65535 bytes, the most its 16-bit length
    // allows; zip_close rewrites the file.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), 0, &error);
    ASSERT_NE(z, nullptr);
    const std::string comment(65535, 'c');
    ASSERT_EQ(zip_set_archive_comment(z, comment.data(), zip_uint16_t(comment.size())), 0);
    ASSERT_EQ(zip_close(z), 0);
    // The size check confirms the comment was written, pushing the end record that far from the
    // file's end.
    ASSERT_GT(QFileInfo(path).size(), 65535 + 22 + 20);
    EXPECT_EQ(office::Workbook::Open(path)->Sheet(1).CellText(1, 1), QStringLiteral("b"));
}

// Memory running out while a file is read, or while a save reads back what it wrote: told naming
// the file, never in std::bad_alloc's own words, and the file stays as it was.
TEST(OfficeBadInput, LackOfMemoryIsToldNamingTheFile) {
    // Installs a read hook that throws std::bad_alloc on every call and keeps the previous hook,
    // which the destructor restores at the end of each block.
    struct NoMemory {
        static ssize_t Read(int, void*, std::size_t, off_t) { throw std::bad_alloc(); }
        office::FileRead usual = office::SetFileRead(&Read);
        ~NoMemory() { office::SetFileRead(usual); }
    };
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/book.xlsx");
    WriteZip(path, WorkbookParts({kSheet}, "<si><t>a</t></si>"));
    const QByteArray sum = Checksum(path);
    const std::string told = "Файл \"" + QDir::toNativeSeparators(path).toStdString() + "\": ";
    {
        NoMemory none;
        // Expects the exact message: the quoted native path followed by the cannot-read reason.
        EXPECT_EQ(Error([&] { office::Workbook::Open(path); }),
                  told + "не удаётся прочитать: недостаточно памяти");
    }
    // Opened outside a NoMemory block so that this read works; only the save in the next block
    // meets the failing hook.
    auto book = office::Workbook::Open(path);
    book->Sheet(1).SetCellText(1, 1, QStringLiteral("изменено"));
    {
        NoMemory none;
        EXPECT_EQ(Error([&] { book->Save(); }), told + "не удаётся записать: недостаточно памяти");
    }
    // The failed save must leave the original bytes.
    EXPECT_EQ(Checksum(path), sum);
    // No temporary file is left beside the file and its lock.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({".~lock.book.xlsx#", "book.xlsx"}));
}

// Only xl/workbook.xml is encrypted, so the reader must spot encryption on a single entry.
TEST(OfficeBadInput, EncryptedEntryIsRefused) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/secret.xlsx");
    Parts parts = WorkbookParts({"<sheetData/>"});
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto& [name, data] : parts) {
        const zip_int64_t i =
            zip_file_add(z, name.c_str(), zip_source_buffer(z, data.data(), data.size(), 0), 0);
        // Encrypts that entry with AES-256. If this libzip build refuses, the archive is discarded
        // and the test is skipped.
        if (name == "xl/workbook.xml" &&
            zip_file_set_encryption(z, zip_uint64_t(i), ZIP_EM_AES_256, "pw") != 0) {
            zip_discard(z);
            GTEST_SKIP() << "this libzip cannot encrypt";
        }
    }
    // The buffers given to zip_source_buffer point into parts, which lives past zip_close, where
    // the archive is written.
    ASSERT_EQ(zip_close(z), 0);
    // The message must contain the word for encrypted.
    EXPECT_NE(Error([&] { office::Workbook::Open(path); }).find("зашифрован"), std::string::npos);
}

TEST(OfficeBadInput, DtdIsNeverExpandedAndDeepNestingIsWalkedWithoutRecursion) {
    QTemporaryDir dir;
    const QString book = dir.path() + QStringLiteral("/dtd.xlsx");
    std::string sheet = kSheet;
    Parts parts = WorkbookParts({"<sheetData><row r=\"1\"><c r=\"A1\" "
                                 "t=\"inlineStr\"><is><t>&lol9;</t></is></c></row></sheetData>"});
    for (auto& [name, data] : parts)
        if (name == "xl/worksheets/sheet1.xml") {
            // Each of nine entity levels repeats the level below ten times, so lol9 would expand
            // to 10^9 copies of "lol", or 3000000000 letters. A cell text under 100 letters shows
            // the declarations were not expanded.
            std::string dtd = "<!DOCTYPE worksheet [<!ENTITY lol \"lol\">";
            for (int i = 1; i <= 9; ++i)
                dtd += "<!ENTITY lol" + std::to_string(i) + " \"" +
                       Repeat("&lol" + (i > 1 ? std::to_string(i - 1) : std::string()) + ";", 10) +
                       "\">";
            // The DTD is inserted right before the root element.
            data.insert(data.find("<worksheet"), dtd + "]>");
        }
    WriteZip(book, parts);
    const QString text = office::Workbook::Open(book)->Sheet(1).CellText(1, 1);
    EXPECT_LT(text.size(), 100);

    // A table inside 100000 nested content controls and a deeply nested unknown element.
    const int depth = 100000;
    // 100000 nested content controls around one table, then 100000 nested unknown elements; a
    // recursive walk at this depth could run out of stack.
    std::string body =
        Repeat("<w:sdt><w:sdtContent>", depth) +
        "<w:tbl><w:tblGrid><w:gridCol/></w:tblGrid><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl>" +
        Repeat("</w:sdtContent></w:sdt>", depth) + Repeat("<w:x>", depth) + Repeat("</w:x>", depth);
    const QString docPath = dir.path() + QStringLiteral("/deep.docx");
    WriteZip(docPath, DocumentParts(body));
    auto doc = office::Document::Open(docPath);
    // The table must be found through all the wrappers, edited, saved and read back from disk.
    EXPECT_EQ(doc->TableCount(), 1);
    doc->SetCellText(1, 1, 1, QStringLiteral("глубоко"));
    doc->Save();
    EXPECT_EQ(office::Document::Open(docPath)->CellText(1, 1, 1), QStringLiteral("глубоко"));
}

TEST(OfficeBadInput, FailedSaveLeavesTheFileByteIdentical) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/book.xlsx");
    // Large enough that writing it runs into the cap below midway.
    std::string rows = "<sheetData>";
    // 3000 rows make the saved sheet well over 4096 bytes, so the write fails midway.
    for (int r = 1; r <= 3000; ++r)
        rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\"><v>" +
                std::to_string(r * 7919 % 100003) + "</v></c></row>";
    WriteZip(path, WorkbookParts({rows + "</sheetData>"}));
    const QByteArray sum = Checksum(path);
    auto book = office::Workbook::Open(path);
    // Every row gets a column B text, giving the save real changes to write; row r holds r and r *
    // 31337.
    for (int r = 1; r <= 3000; ++r)
        book->Sheet(1).SetCellText(r, 2, QStringLiteral("значение %1 %2").arg(r).arg(r * 31337));

    // The disk is "full": writing beyond 4 KiB fails.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of the signal
    // ending the process.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered, to 4096 bytes, so it can be raised back.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    const std::string error = Error([&] { book->Save(); });
    // Restored before any check, so that later writes, including gtest's output, are not cut off
    // at 4096 bytes.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_NE(error.find("не удаётся записать: ошибка записи: превышен допустимый размер файла"),
              std::string::npos)
        << error;
    EXPECT_EQ(Checksum(path), sum);
    // The open book's lock file stays beside the file; anything else would be a leftover
    // temporary.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({".~lock.book.xlsx#", "book.xlsx"})); // no temporary file

    // A folder that cannot be written to (not for root, which may write anywhere).
    if (geteuid() != 0) {
        // With no write permission on the folder no file can be created in it. Root ignores
        // permissions, hence the geteuid check.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_NE(Error([&] { book->Save(); }).find("не удаётся записать"), std::string::npos);
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(Checksum(path), sum);
    }
    // The changes are still there and go in once writing works again.
    book->Save();
    // Row 3000 holds 3000 * 31337 = 94011000, so the last row's text shows the whole edit survived
    // both failed saves.
    EXPECT_EQ(office::Workbook::Open(path)->Sheet(1).CellText(3000, 2),
              QStringLiteral("значение 3000 94011000"));
}

// What the layer writes, it reads back: a save that would give a part, or a package in all,
// beyond the reader's caps writes nothing.
struct OversizeCase {
    const char* name;
    // Creates the starting file at the path.
    std::function<void(const QString& path)> make;
    // Opens, edits and saves; the error is expected from the save.
    std::function<void(const QString& path)> editAndSave;
    // Text the error must contain.
    const char* told;
    // The closing quote makes this match the quoted file name, not a longer name that ends with
    // it.
    const char* names = "input.bin\""; // the file whose save failed
    // False when saving to a new file, which the failed save does not create, so the message must
    // not claim it was left as it was.
    bool leftAsItWas = true;            // said only of a file that is there
};

// Comments enough to take the notes' drawing over the lowered cap.
void AddComments(office::Workbook& book) {
    // 300 comments, one on each of rows 1 to 300 in column 1.
    for (int r = 1; r <= 300; ++r)
        book.Sheet(1).AddComment(r, 1, QStringLiteral("замечание %1").arg(r));
}

// New times, the same bytes: harmless, and no later failure of the save may be blamed on it.
void Touch(const QString& path) {
    // Sets the access and modification times to 2000000000 seconds; flag 0 follows symlinks.
    const timespec later[2] = {{2000000000, 0}, {2000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), later, 0), 0);
}

class OversizedSave : public ::testing::TestWithParam<OversizeCase> {
protected:
    QTemporaryDir dir;
};

TEST_P(OversizedSave, IsRefusedBeforeAnythingIsWritten) {
    const OversizeCase& c = GetParam();
    const QString path = dir.path() + QStringLiteral("/input.bin");
    c.make(path);
    const QByteArray sum = Checksum(path);
    // 64 << 10 is 65536 and 100 << 10 is 102400, the byte counts the expected messages quote.
    Caps caps({64 << 10, 100 << 10, 50});
    // Another file would fail the same: no refusal that asks for one.
    bool refused = false;
    // ESaveRefused is caught only to set the flag and is rethrown, so Error still returns its
    // message.
    const std::string error = Error([&] {
        try {
            c.editAndSave(path);
        } catch (const office::ESaveRefused&) {
            refused = true;
            throw;
        }
    });
    // Each case expects a plain failure, not ESaveRefused.
    EXPECT_FALSE(refused) << error;
    EXPECT_NE(error.find(c.names), std::string::npos) << error;
    EXPECT_NE(error.find(c.told), std::string::npos) << error;
    // The "left as is" wording must appear exactly when leftAsItWas is set.
    EXPECT_EQ(error.find("файл оставлен как есть") != std::string::npos, c.leftAsItWas) << error;
    EXPECT_EQ(Checksum(path), sum);
    // Only input.bin may remain, so neither a temporary file nor other.xlsx may be left.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"input.bin"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OversizedSave,
    ::testing::Values(
        OversizeCase{"NotesDrawing",
                     [](const QString& p) { WriteZip(p, WorkbookParts({"<sheetData/>"})); },
                     [](const QString& p) {
                         auto book = office::Workbook::Open(p);
                         AddComments(*book);
                         book->Save();
                     },
                     "vmlDrawing1.vml\" заняла бы больше 65536 байт, а больше программа не "
                     "читает; файл оставлен как есть"},
        OversizeCase{"NotesDrawingAfterATouch",
                     [](const QString& p) { WriteZip(p, WorkbookParts({"<sheetData/>"})); },
                     [](const QString& p) {
                         auto book = office::Workbook::Open(p);
                         // Changing the file's times after opening, with its bytes the same, must
                         // not change the refusal that follows.
                         Touch(p);
                         AddComments(*book);
                         book->Save();
                     },
                     "vmlDrawing1.vml\" заняла бы больше 65536 байт"},
        OversizeCase{"NotesDrawingIntoAnotherFile",
                     [](const QString& p) { WriteZip(p, WorkbookParts({"<sheetData/>"})); },
                     [](const QString& p) {
                         auto book = office::Workbook::Open(p);
                         Touch(p);
                         AddComments(*book);
                         // The target does not exist yet, so the message names other.xlsx.
                         book->SaveAs(QFileInfo(p).path() + QStringLiteral("/other.xlsx"));
                     },
                     "vmlDrawing1.vml\" заняла бы больше 65536 байт", "other.xlsx\"", false},
        OversizeCase{"DocumentText",
                     [](const QString& p) {
                         WriteZip(p, DocumentParts("<w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr>"
                                                   "</w:tbl>"));
                     },
                     [](const QString& p) {
                         auto doc = office::Document::Open(p);
                         // 40000 letters are 80000 bytes in UTF-8, over the 65536-byte part cap.
                         doc->SetCellText(1, 1, 1, QString(40000, QChar(u'ж')));
                         doc->Save();
                     },
                     "часть \"word/document.xml\" заняла бы больше 65536 байт"},
        OversizeCase{"PackageInAll",
                     [](const QString& p) {
                         // Two sheets, so the total cap can be crossed while the edits are spread
                         // over two parts.
                         WriteZip(p, WorkbookParts({"<sheetData/>", "<sheetData/>"}));
                     },
                     [](const QString& p) {
                         auto book = office::Workbook::Open(p);
                         for (int sheet = 1; sheet <= 2; ++sheet)
                             for (int r = 1; r <= 4; ++r)
                                 book->Sheet(sheet).SetCellText(r, 1, QString(7000, QChar(u'ж')));
                         book->Save();
                     },
                     "после распаковки файл занял бы больше 102400 байт"}),
    [](const auto& p) { return std::string(p.param.name); });

// A save on a full disk says so, whichever step ran into it, and leaves the file and no
// temporary file. The disk is a small memory file system of a namespace of its own.
TEST(OfficeBadInput, AFullDiskIsToldAsSuch) {
    // unshare is needed to get a private mount without real privileges.
    if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
        GTEST_SKIP() << "no unshare";
    QTemporaryDir dir;
    const QString book = dir.path() + QStringLiteral("/book.xlsx");
    const QString disk = dir.path() + QStringLiteral("/disk");
    ASSERT_TRUE(QDir().mkpath(disk));
    std::string rows = "<sheetData>";
    for (int r = 1; r <= 3000; ++r)
        rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\"><v>" +
                std::to_string(r * 7919 % 100003) + "</v></c></row>";
    WriteZip(book, WorkbookParts({rows + "</sheetData>"}));
    // The script mounts a 256 KiB tmpfs, exiting 0 without printing rc= if that fails. It copies
    // the book in, fills the rest with zeros and runs the helper once on the copy. Then it prints
    // the exit code, prints "same" if the copy is unchanged and lists the folder.
    const QString script =
        QStringLiteral("mount -t tmpfs -o size=256k tmpfs '%1' || exit 0\n"
                       "cp '%2' '%1/book.xlsx'\n"
                       "cat /dev/zero > '%1/fill' 2>/dev/null\n"
                       "'%3' '%1/book.xlsx' 3000 once; echo \"rc=$?\"\n"
                       "cmp -s '%2' '%1/book.xlsx' && echo same\n"
                       "ls -A '%1'\n")
            .arg(disk, book, QStringLiteral(DRAVONEL_SAVE_LOOP));
    QProcess shell;
    // -r maps the user to root in a new user namespace and -m gives a private mount namespace, so
    // the mount needs no real privilege and goes away with the shell.
    shell.start(QStringLiteral("unshare"), {"-rm", "sh", "-c", script});
    ASSERT_TRUE(shell.waitForFinished(60000));
    const QString out = QString::fromUtf8(shell.readAllStandardOutput());
    // Without rc= the script stopped before the helper ran, as it does when the mount fails.
    if (!out.contains(QStringLiteral("rc=")))
        GTEST_SKIP() << "no private memory file system here: "
                     << shell.readAllStandardError().toStdString();
    // The helper must exit with status 1.
    EXPECT_TRUE(out.contains(QStringLiteral("rc=1"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("book.xlsx\": не удаётся записать: нет места на диске")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("\nsame\n"))) << out.toStdString();
    // Keeps what ls printed after "same" and drops lock files, whose presence this test does not
    // check.
    QStringList files = out.section(QStringLiteral("same\n"), 1).split(u'\n', Qt::SkipEmptyParts);
    files.removeIf([](const QString& f) { return f.startsWith(QStringLiteral(".~lock.")); });
    EXPECT_EQ(files, QStringList({"book.xlsx", "fill"})) << out.toStdString();
}

} // namespace
