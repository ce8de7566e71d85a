-- Lookup lists offered by the settings dialog.

-- "Type" splits the signals into 'аналоговый' and 'дискретный'.
CREATE TABLE "SERVICE__OutputSignals" ("Signal" TEXT, "Type" TEXT);

-- Numbers, as the DN columns are: the list reads them with the run's separator and orders
-- them by value.
CREATE TABLE "SERVICE__PN" ("PN" REAL);

CREATE TABLE "SERVICE__PowerSources" ("PowerSource" TEXT);

-- The lists below are opened by name but never queried, so no fixed layout
-- exists: each holds one value column named after the catalogue column whose
-- values it lists.
CREATE TABLE "SERVICE__BlendCategories" ("BlendCategory" TEXT);
CREATE TABLE "SERVICE__Constructions" ("Construction" TEXT);
CREATE TABLE "SERVICE__DN" ("DN" TEXT);
CREATE TABLE "SERVICE__GlandsNames" ("GlandName" TEXT);
CREATE TABLE "SERVICE__GlandsTypes" ("GlandType" TEXT);
CREATE TABLE "SERVICE__ImplosionPerfomances" ("ProtectionType" TEXT);
CREATE TABLE "SERVICE__NSC" ("NSC" TEXT);
CREATE TABLE "SERVICE__ProcessTableNames" ("ProcessTableName" TEXT);
CREATE TABLE "SERVICE__TClasses" ("TemperatureClass" TEXT);
CREATE TABLE "SERVICE__Threads" ("Thread" TEXT);
