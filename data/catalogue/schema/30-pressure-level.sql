-- Pressure transmitters, diaphragm seals and level meters.
--
-- Child tables of a model begin with the model's name ("PressureModel",
-- "PermeatorModel", "LevelModel"); the rule tables are keyed by the model's
-- ordering-code key instead ("ModelName", "PressureModelName" and
-- "LevelModelName" hold that key, not the model name), except the seal rule
-- tables, which are keyed by the seal's model name.
--
-- Units: pressures in kPa, temperatures in degrees C, accuracy in %,
-- levels and tank heights in m, capillary lengths in m, lengths in mm.

------------------------------------------------------------------------
-- Pressure transmitters
------------------------------------------------------------------------

-- Only the first four texts (model, series, ordering-code key, producer) have
-- a fixed meaning; the remaining columns are chosen for what a pressure
-- model check needs: supported pressure types, media, aggressiveness,
-- connections, signal kinds, limits.  "SeparatePermeatorCode" set means a
-- seal's ordering code and description are not appended to the transmitter's.
CREATE TABLE "PressureModels" (
  "ModelName" TEXT,
  "PressureSeries" TEXT,
  "OCKey" TEXT,
  "Producer" TEXT,
  "MeasuringPrinciple" TEXT,
  "WettedMaterial" TEXT,
  "Note" TEXT,
  "MinPressure" REAL,
  "MaxPressure" REAL,
  "MinSpan" REAL,
  "BaseAccuracy" REAL,
  "MinProcessTemperature" INTEGER,
  "MaxProcessTemperature" INTEGER,
  "MinAmbientTemperature" INTEGER,
  "MaxAmbientTemperature" INTEGER,
  "Overpressure" BOOLEAN,
  "Vacuum" BOOLEAN,
  "OverpressureVacuum" BOOLEAN,
  "Absolute" BOOLEAN,
  "Differential" BOOLEAN,
  "Liquid" BOOLEAN,
  "Gas" BOOLEAN,
  "Vapour" BOOLEAN,
  "NonAggressive" BOOLEAN,
  "WeakAggressive" BOOLEAN,
  "Aggressive" BOOLEAN,
  "FlangeConnection" BOOLEAN,
  "ThreadConnection" BOOLEAN,
  "Analog" BOOLEAN,
  "Discrete" BOOLEAN,
  "Indicator" BOOLEAN,
  "SeparatePermeatorCode" BOOLEAN
);
CREATE INDEX "ix_PressureModels_ModelName" ON "PressureModels" ("ModelName");

-- Child-table layouts below are chosen for the pressure model check; no
-- loader with a fixed column list reads them.
CREATE TABLE "PressureModels__Flanges" (
  "PressureModel" TEXT,
  "SurfaceType" TEXT,
  "SurfaceName" TEXT,
  "PN" REAL,
  "DN" INTEGER
);
CREATE INDEX "ix_PressureModels__Flanges_PressureModel" ON "PressureModels__Flanges" ("PressureModel");

CREATE TABLE "PressureModels__DiscreteSettings" (
  "PressureModel" TEXT,
  "NumOfSettings" INTEGER,
  "NO1" BOOLEAN,
  "NC1" BOOLEAN,
  "NO2" BOOLEAN,
  "NC2" BOOLEAN
);
CREATE INDEX "ix_PressureModels__DiscreteSettings_PressureModel" ON "PressureModels__DiscreteSettings" ("PressureModel");

CREATE TABLE "PressureModels__LCD" (
  "PressureModel" TEXT,
  "IndicatorType" TEXT,
  "MinAmbientTemperature" INTEGER,
  "MaxAmbientTemperature" INTEGER
);
CREATE INDEX "ix_PressureModels__LCD_PressureModel" ON "PressureModels__LCD" ("PressureModel");

-- "Type" is "аналоговый" or "дискретный", as in the signal lookup list.
CREATE TABLE "PressureModels__OutputSignals" (
  "PressureModel" TEXT,
  "Signal" TEXT,
  "Type" TEXT
);
CREATE INDEX "ix_PressureModels__OutputSignals_PressureModel" ON "PressureModels__OutputSignals" ("PressureModel");

CREATE TABLE "PressureModels__Threads" (
  "PressureModel" TEXT,
  "Thread" TEXT
);
CREATE INDEX "ix_PressureModels__Threads_PressureModel" ON "PressureModels__Threads" ("PressureModel");

CREATE TABLE "PressureModels__ImplosionProtection" (
  "PressureModel" TEXT,
  "ProtectionType" TEXT,
  "BlendCategory" TEXT,
  "TemperatureClass" TEXT,
  "MinAmbientTemperature" INTEGER,
  "MaxAmbientTemperature" INTEGER
);
CREATE INDEX "ix_PressureModels__ImplosionProtection_PressureModel" ON "PressureModels__ImplosionProtection" ("PressureModel");

-- Permitted static (line) pressure of a differential model, per upper range
-- limit up to which it applies.
CREATE TABLE "PressureModels__StaticLimits" (
  "PressureModel" TEXT,
  "MaxRangeLimit" REAL,
  "MaxStaticPressure" REAL
);
CREATE INDEX "ix_PressureModels__StaticLimits_PressureModel" ON "PressureModels__StaticLimits" ("PressureModel");

-- Seals that may complete the model; "Configuration" is the seal's
-- configuration number for this pairing.
CREATE TABLE "PressureModels__Permeators" (
  "PressureModel" TEXT,
  "PermeatorModel" TEXT,
  "Configuration" INTEGER
);
CREATE INDEX "ix_PressureModels__Permeators_PressureModel" ON "PressureModels__Permeators" ("PressureModel");

CREATE TABLE "PressureModels__OrderingCodes" (
  "ModelName" TEXT,
  "Position" INTEGER,
  "Value" TEXT,
  "Criterion1" TEXT,
  "Value1" TEXT,
  "Criterion2" TEXT,
  "Value2" TEXT,
  "Criterion3" TEXT,
  "Value3" TEXT,
  "Criterion4" TEXT,
  "Value4" TEXT,
  "Criterion5" TEXT,
  "Value5" TEXT,
  "Criterion6" TEXT,
  "Value6" TEXT,
  "Comment" TEXT
);
CREATE INDEX "ix_PressureModels__OrderingCodes_ModelName" ON "PressureModels__OrderingCodes" ("ModelName");

CREATE TABLE "PressureModels__SpecTemplates" (
  "PressureModelName" TEXT,
  "Position" INTEGER,
  "ConstRecord" TEXT,
  "Criterion1" TEXT,
  "Value1" TEXT,
  "Criterion2" TEXT,
  "Value2" TEXT,
  "Criterion3" TEXT,
  "Value3" TEXT,
  "Criterion4" TEXT,
  "Value4" TEXT,
  "Criterion5" TEXT,
  "Value5" TEXT,
  "Criterion6" TEXT,
  "Value6" TEXT
);
CREATE INDEX "ix_PressureModels__SpecTemplates_PressureModelName" ON "PressureModels__SpecTemplates" ("PressureModelName");

CREATE TABLE "PressureProducers" (
  "Producer" TEXT,
  "ProducerFullName" TEXT
);
CREATE INDEX "ix_PressureProducers_Producer" ON "PressureProducers" ("Producer");

------------------------------------------------------------------------
-- Diaphragm seals
------------------------------------------------------------------------

-- Model name and producer, then numbers only; chosen for the seal check.
CREATE TABLE "Permeators" (
  "PermeatorModel" TEXT,
  "Producer" TEXT,
  "MinProcessTemperature" INTEGER,
  "MaxProcessTemperature" INTEGER,
  "MaxPN" REAL,
  "DiaphragmDiameter" INTEGER,
  "MaxCapillaryLength" REAL
);
CREATE INDEX "ix_Permeators_PermeatorModel" ON "Permeators" ("PermeatorModel");

-- Child-table layouts of the seal are chosen for the seal check; no loader
-- with a fixed column list reads them.
CREATE TABLE "Permeators__Flanges" (
  "PermeatorModel" TEXT,
  "SurfaceType" TEXT,
  "SurfaceName" TEXT,
  "PN" REAL,
  "DN" INTEGER
);
CREATE INDEX "ix_Permeators__Flanges_PermeatorModel" ON "Permeators__Flanges" ("PermeatorModel");

CREATE TABLE "Permeators__CapillaryLengths" (
  "PermeatorModel" TEXT,
  "CapillaryLength" REAL
);
CREATE INDEX "ix_Permeators__CapillaryLengths_PermeatorModel" ON "Permeators__CapillaryLengths" ("PermeatorModel");

-- Fill fluids; the density gives the hydrostatic pressure of the capillary
-- column for level meters with remote seals.
CREATE TABLE "Permeators__Fillers" (
  "PermeatorModel" TEXT,
  "Filler" TEXT,
  "MinProcessTemperature" INTEGER,
  "MaxProcessTemperature" INTEGER,
  "Density" REAL
);
CREATE INDEX "ix_Permeators__Fillers_PermeatorModel" ON "Permeators__Fillers" ("PermeatorModel");

-- Smallest and largest span a seal of the given DN passes without undue error.
CREATE TABLE "Permeators__Spans" (
  "PermeatorModel" TEXT,
  "DN" INTEGER,
  "MinSpan" REAL,
  "MaxSpan" REAL
);
CREATE INDEX "ix_Permeators__Spans_PermeatorModel" ON "Permeators__Spans" ("PermeatorModel");

CREATE TABLE "Permeators__OrderingCodes" (
  "PermeatorModel" TEXT,
  "Position" INTEGER,
  "Value" TEXT,
  "Criterion1" TEXT,
  "Value1" TEXT,
  "Criterion2" TEXT,
  "Value2" TEXT,
  "Criterion3" TEXT,
  "Value3" TEXT,
  "Criterion4" TEXT,
  "Value4" TEXT,
  "Criterion5" TEXT,
  "Value5" TEXT,
  "Criterion6" TEXT,
  "Value6" TEXT,
  "Comment" TEXT
);
CREATE INDEX "ix_Permeators__OrderingCodes_PermeatorModel" ON "Permeators__OrderingCodes" ("PermeatorModel");

CREATE TABLE "Permeators__SpecTemplates" (
  "PermeatorModel" TEXT,
  "Position" INTEGER,
  "ConstantValue" TEXT,
  "Criterion1" TEXT,
  "Value1" TEXT,
  "Criterion2" TEXT,
  "Value2" TEXT,
  "Criterion3" TEXT,
  "Value3" TEXT,
  "Criterion4" TEXT,
  "Value4" TEXT,
  "Criterion5" TEXT,
  "Value5" TEXT,
  "Criterion6" TEXT,
  "Value6" TEXT
);
CREATE INDEX "ix_Permeators__SpecTemplates_PermeatorModel" ON "Permeators__SpecTemplates" ("PermeatorModel");

CREATE TABLE "PermeatorProducers" (
  "Producer" TEXT,
  "ProducerFullName" TEXT
);
CREATE INDEX "ix_PermeatorProducers_Producer" ON "PermeatorProducers" ("Producer");

------------------------------------------------------------------------
-- Level meters
------------------------------------------------------------------------

-- Only the first four texts (model, series, ordering-code key, producer) have
-- a fixed meaning; the rest is chosen for what a level model check needs.
CREATE TABLE "LevelModels" (
  "LevelModel" TEXT,
  "LevelSeries" TEXT,
  "LevelModelOCKey" TEXT,
  "Producer" TEXT,
  "MeasuringPrinciple" TEXT,
  "Note" TEXT,
  "MinLevel" REAL,
  "MaxLevel" REAL,
  "BaseAccuracy" REAL,
  "MinDielectricConstant" REAL,
  "MaxProcessPressure" REAL,
  "MinProcessTemperature" INTEGER,
  "MaxProcessTemperature" INTEGER,
  "MinAmbientTemperature" INTEGER,
  "MaxAmbientTemperature" INTEGER,
  "Level" BOOLEAN,
  "Interface" BOOLEAN,
  "Liquid" BOOLEAN,
  "Granulars" BOOLEAN,
  "NonAggressive" BOOLEAN,
  "WeakAggressive" BOOLEAN,
  "Aggressive" BOOLEAN,
  "SideMount" BOOLEAN,
  "TopMount" BOOLEAN,
  "BottomMount" BOOLEAN,
  "ChamberMount" BOOLEAN,
  "PipeMount" BOOLEAN,
  "FlangeConnection" BOOLEAN,
  "ThreadConnection" BOOLEAN,
  "Analog" BOOLEAN,
  "Discrete" BOOLEAN,
  "Indicator" BOOLEAN
);
CREATE INDEX "ix_LevelModels_LevelModel" ON "LevelModels" ("LevelModel");

-- Child-table layouts below are chosen for the level model check; no loader
-- with a fixed column list reads them.
CREATE TABLE "LevelModels__Flanges" (
  "LevelModel" TEXT,
  "SurfaceType" TEXT,
  "SurfaceName" TEXT,
  "PN" REAL,
  "DN" INTEGER
);
CREATE INDEX "ix_LevelModels__Flanges_LevelModel" ON "LevelModels__Flanges" ("LevelModel");

-- Pressure a radar antenna withstands within a process-temperature band.
CREATE TABLE "LevelModels__RadarPressureLimits" (
  "LevelModel" TEXT,
  "MinProcessTemperature" INTEGER,
  "MaxProcessTemperature" INTEGER,
  "MaxProcessPressure" REAL
);
CREATE INDEX "ix_LevelModels__RadarPressureLimits_LevelModel" ON "LevelModels__RadarPressureLimits" ("LevelModel");

CREATE TABLE "LevelModels__OrderingCodes" (
  "LevelModelName" TEXT,
  "Position" INTEGER,
  "Value" TEXT,
  "Criterion1" TEXT,
  "Value1" TEXT,
  "Criterion2" TEXT,
  "Value2" TEXT,
  "Criterion3" TEXT,
  "Value3" TEXT,
  "Criterion4" TEXT,
  "Value4" TEXT,
  "Criterion5" TEXT,
  "Value5" TEXT,
  "Criterion6" TEXT,
  "Value6" TEXT,
  "Comment" TEXT
);
CREATE INDEX "ix_LevelModels__OrderingCodes_LevelModelName" ON "LevelModels__OrderingCodes" ("LevelModelName");

CREATE TABLE "LevelModels__SpecTemplates" (
  "LevelModelName" TEXT,
  "Position" INTEGER,
  "ConstRecord" TEXT,
  "Criterion1" TEXT,
  "Value1" TEXT,
  "Criterion2" TEXT,
  "Value2" TEXT,
  "Criterion3" TEXT,
  "Value3" TEXT,
  "Criterion4" TEXT,
  "Value4" TEXT,
  "Criterion5" TEXT,
  "Value5" TEXT,
  "Criterion6" TEXT,
  "Value6" TEXT
);
CREATE INDEX "ix_LevelModels__SpecTemplates_LevelModelName" ON "LevelModels__SpecTemplates" ("LevelModelName");

CREATE TABLE "LevelModels__Permeators" (
  "LevelModel" TEXT,
  "PermeatorModel" TEXT,
  "Configuration" INTEGER
);
CREATE INDEX "ix_LevelModels__Permeators_LevelModel" ON "LevelModels__Permeators" ("LevelModel");

CREATE TABLE "LevelModels__Threads" (
  "LevelModel" TEXT,
  "Thread" TEXT
);
CREATE INDEX "ix_LevelModels__Threads_LevelModel" ON "LevelModels__Threads" ("LevelModel");

CREATE TABLE "LevelModels__ImplosionProtection" (
  "LevelModel" TEXT,
  "ProtectionType" TEXT,
  "BlendCategory" TEXT,
  "TemperatureClass" TEXT,
  "MinAmbientTemperature" INTEGER,
  "MaxAmbientTemperature" INTEGER
);
CREATE INDEX "ix_LevelModels__ImplosionProtection_LevelModel" ON "LevelModels__ImplosionProtection" ("LevelModel");

-- "Type" is "аналоговый" or "дискретный", as in the signal lookup list.
CREATE TABLE "LevelModels__OutputSignals" (
  "LevelModel" TEXT,
  "Signal" TEXT,
  "Type" TEXT
);
CREATE INDEX "ix_LevelModels__OutputSignals_LevelModel" ON "LevelModels__OutputSignals" ("LevelModel");

-- Floats of float and displacer meters.
CREATE TABLE "LevelModels__Buoys" (
  "LevelModel" TEXT,
  "BuoyType" TEXT,
  "Material" TEXT,
  "Diameter" INTEGER,
  "MinDensity" REAL,
  "MaxProcessPressure" REAL
);
CREATE INDEX "ix_LevelModels__Buoys_LevelModel" ON "LevelModels__Buoys" ("LevelModel");

CREATE TABLE "LevelProducers" (
  "Producer" TEXT,
  "ProducerFullName" TEXT
);
CREATE INDEX "ix_LevelProducers_Producer" ON "LevelProducers" ("Producer");
