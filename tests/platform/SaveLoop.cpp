// Saves a workbook over and over until killed, or once: the killed-save test ends it at random moments.
// Every save writes one generation number into all cells A1:A<rows>, so a file read afterwards
// shows whether it is whole (one number throughout).
#include "platform/office/OfficePackage.h"
#include "platform/office/Workbook.h"

#include <QString>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int rows = std::atoi(argv[2]);
    // "once": one save, whose error is printed (for saves on a disk made full).
    if (argc == 4) {
        try {
            auto book = office::Workbook::Open(path);
            for (int row = 1; row <= rows; ++row)
                book->Sheet(1).SetCellText(row, 2, QStringLiteral("значение %1").arg(row * 7919));
            book->Save();
        } catch (const office::EOfficeError& e) {
            std::printf("%s\n", e.Message().toUtf8().constData());
            return 1;
        }
        return 0;
    }
    for (int generation = 1;; ++generation) {
        auto book = office::Workbook::Open(path);
        office::Worksheet& sheet = book->Sheet(1);
        for (int row = 1; row <= rows; ++row)
            sheet.SetCellText(row, 1, QString::number(generation));
        book->Save();
        std::printf("%d\n", generation);
        std::fflush(stdout);
    }
}
