/*
 * Loads the hydraulics reference CSV and keeps, for one kind, each line of exactly six
 * comma-separated fields: the kind in the first, four inputs into x, and the expected value in the
 * last.
 */
#pragma once

#include "support/TestSupport.h"

#include <QStringList>
#include <array>
#include <vector>

// Rows of the reference table that tools/gen_hydraulics_reference.py wrote from the IAPWS-IF97
// and fluids libraries.
struct ReferenceRow {
    std::array<double, 4> x{};
    double value = 0;
};

inline std::vector<ReferenceRow> ReferenceRows(const QString& kind) {
    std::vector<ReferenceRow> rows;
    const QStringList lines =
        testing_support::ReadTextFile(QStringLiteral(DRAVONEL_HYDRAULICS_REFERENCE))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList f = line.split(QLatin1Char(','));
        if (f.size() != 6 || f[0] != kind)
            continue;
        ReferenceRow row;
        for (int i = 0; i < 4; ++i)
            row.x[i] = f[i + 1].toDouble();
        row.value = f[5].toDouble();
        rows.push_back(row);
    }
    return rows;
}
