#pragma once

#include "CatalogueFixture.h"
#include "catalogue/LevelBase.h"
#include "catalogue/PermeatorBase.h"
#include "catalogue/PressureBase.h"

#include <QString>
#include <memory>

// The three catalogue objects the pressure, seal and level models read through, over the
// sample catalogue or over a test's SQL; the globals are restored when it ends.
class OrderingCatalogue {
public:
    explicit OrderingCatalogue(const QString& sql = QString()) {
        if (sql.isEmpty())
            fixture_.UsePath(QStringLiteral(DRAVONEL_SAMPLE_CATALOGUE));
        else
            fixture_.Build(sql);
        pressure_ = std::make_unique<CPressureBase>(CatalogueSettingsSource());
        permeator_ = std::make_unique<CPermeatorBase>(CatalogueSettingsSource());
        level_ = std::make_unique<CLevelBase>(CatalogueSettingsSource());
        PressureBase = pressure_.get();
        PermeatorBase = permeator_.get();
        LevelBase = level_.get();
    }
    ~OrderingCatalogue() {
        PressureBase = previousPressure_;
        PermeatorBase = previousPermeator_;
        LevelBase = previousLevel_;
    }

private:
    CatalogueFixture fixture_;
    CPressureBase* previousPressure_ = PressureBase;
    CPermeatorBase* previousPermeator_ = PermeatorBase;
    CLevelBase* previousLevel_ = LevelBase;
    std::unique_ptr<CPressureBase> pressure_;
    std::unique_ptr<CPermeatorBase> permeator_;
    std::unique_ptr<CLevelBase> level_;
};
