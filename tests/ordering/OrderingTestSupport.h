#pragma once

#include "CatalogueFixture.h"
#include "catalogue/LevelCatalogue.h"
#include "catalogue/PermeatorCatalogue.h"
#include "catalogue/PressureCatalogue.h"

#include <QString>

// The three catalogue objects the pressure, seal and level models read through; by default they
// follow the current settings.
struct OrderingCatalogues {
    OrderingCatalogues() = default;
    explicit OrderingCatalogues(const catalogue::ConnectionSettings& settings)
        : pressure(settings), permeator(settings), level(settings) {}

    CPressureBase pressure{CatalogueSettingsSource()};
    CPermeatorBase permeator{CatalogueSettingsSource()};
    CLevelBase level{CatalogueSettingsSource()};
};

// Over no file, for models whose tests never read one.
inline OrderingCatalogues& UnreadCatalogues() {
    static OrderingCatalogues none{catalogue::ConnectionSettings{}};
    return none;
}

// Over the sample catalogue or over a test's SQL, for as long as the object lives.
class OrderingCatalogue : public OrderingCatalogues {
public:
    explicit OrderingCatalogue(const QString& sql = QString()) {
        if (sql.isEmpty())
            fixture_.UsePath(QStringLiteral(DRAVONEL_SAMPLE_CATALOGUE));
        else
            fixture_.Build(sql);
    }

private:
    CatalogueFixture fixture_;
};
