// Saves a workbook over and over until killed: the killed-save test ends it at random moments.
// Every save writes one generation number into all cells A1:A<rows>, so a file read afterwards
// shows whether it is whole (one number throughout).
#include "platform/office/Workbook.h"

#include <QString>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int rows = std::atoi(argv[2]);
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
