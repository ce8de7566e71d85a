/*
 * Checks that a temperature catalogue object builds with no arguments.
 */
#include "catalogue/TemperatureBase.h"
#include <gtest/gtest.h>

TEST(CatalogueSmoke, Constructs) { CTemperatureBase base; }
