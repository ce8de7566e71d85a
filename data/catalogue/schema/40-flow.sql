-- Flow catalogue: flow-meter models with their child and coefficient tables,
-- flow transducers, rule tables of both kinds and the flow producers.
-- Child tables keep the owning model's name in their first column.
-- MeterDN is held as text in the tables whose reader converts it from text,
-- and as a number in the coefficient tables read as whole numbers.

-- Pressures in kPa, accuracies in %, densities in kg/m3.
CREATE TABLE "FlowModels" (
  "FlowModel" TEXT,
  "FlowSeries" TEXT,
  "FlowOCKey" TEXT,
  "Producer" TEXT,
  "Method" TEXT,
  "Volume" BOOLEAN,
  "Mass" BOOLEAN,
  "Analog" BOOLEAN,
  "Discrete" BOOLEAN,
  "Local" BOOLEAN,
  "Liquid" BOOLEAN,
  "Gas" BOOLEAN,
  "Vapour" BOOLEAN,
  "Ordinary" BOOLEAN,
  "Viscous" BOOLEAN,
  "Sticking" BOOLEAN,
  "Crystallizable" BOOLEAN,
  "Abrasive" BOOLEAN,
  "SolidInclusions" BOOLEAN,
  "Sanitary" BOOLEAN,
  "MinProcessPressure" REAL,
  "MaxProcessPressure" REAL,
  "IsNomPr" BOOLEAN,
  "BaseAccuracyLiquid" REAL,
  "BaseAccuracyGas" REAL,
  "BaseAccuracyVapour" REAL,
  "Thread" BOOLEAN,
  "Flange" BOOLEAN,
  "Flangeless" BOOLEAN,
  "CutIn" BOOLEAN,
  "Overlay" BOOLEAN,
  "Welded" BOOLEAN,
  "SensorOnly" BOOLEAN,
  "Comment" TEXT,
  "MinDensity" REAL,
  "MaxDensity" REAL,
  "IsScale" BOOLEAN
);
CREATE INDEX "ix_FlowModels_FlowModel" ON "FlowModels" ("FlowModel");

CREATE TABLE "FlowModels__Aggressivities" (
  "FlowModel" TEXT,
  "MeterDN" TEXT,
  "NonAggressive" BOOLEAN,
  "WeakAggressive" BOOLEAN,
  "Aggressive" BOOLEAN
);
CREATE INDEX "ix_FlowModels__Aggressivities_FlowModel" ON "FlowModels__Aggressivities" ("FlowModel");

CREATE TABLE "FlowModels__DiscreteSettings" (
  "FlowModel" TEXT,
  "NumOfSettings" INTEGER,
  "NO1" BOOLEAN,
  "NC1" BOOLEAN,
  "NO2" BOOLEAN,
  "NC2" BOOLEAN
);
CREATE INDEX "ix_FlowModels__DiscreteSettings_FlowModel" ON "FlowModels__DiscreteSettings" ("FlowModel");

-- Inner diameter in mm.
CREATE TABLE "FlowModels__DNList" (
  "FlowModel" TEXT,
  "MeterDN" TEXT,
  "MeterInnerDN" REAL
);
CREATE INDEX "ix_FlowModels__DNList_FlowModel" ON "FlowModels__DNList" ("FlowModel");

-- Held as whole numbers; the reader widens them to reals.
CREATE TABLE "FlowModels__Electroconductivities" (
  "FlowModel" TEXT,
  "MinElectroconductivity" INTEGER
);
CREATE INDEX "ix_FlowModels__Electroconductivities_FlowModel" ON "FlowModels__Electroconductivities" ("FlowModel");

-- PN may carry a fraction (2,5); the reader truncates it. DN is the flange's own size.
CREATE TABLE "FlowModels__Flanges" (
  "FlowModel" TEXT,
  "MeterDN" TEXT,
  "SurfaceType" TEXT,
  "SurfaceName" TEXT,
  "PN" REAL,
  "DN" INTEGER,
  "Flangeless" BOOLEAN
);
CREATE INDEX "ix_FlowModels__Flanges_FlowModel" ON "FlowModels__Flanges" ("FlowModel");

CREATE TABLE "FlowModels__FlowRanges" (
  "FlowModel" TEXT,
  "MeterDN" TEXT,
  "Medium" TEXT,
  "Units" TEXT,
  "MinFlow" REAL,
  "MaxFlow" REAL,
  "NomFlow" REAL
);
CREATE INDEX "ix_FlowModels__FlowRanges_FlowModel" ON "FlowModels__FlowRanges" ("FlowModel");

-- Speeds in m/s.
CREATE TABLE "FlowModels__FlowSpeeds" (
  "FlowModel" TEXT,
  "Medium" TEXT,
  "MeterDN" TEXT,
  "MinFlowSpeed" REAL,
  "MaxFlowSpeed" REAL
);
CREATE INDEX "ix_FlowModels__FlowSpeeds_FlowModel" ON "FlowModels__FlowSpeeds" ("FlowModel");

-- Transducers a sensor-only model can be paired with, tried in row order.
CREATE TABLE "FlowModels__FlowTransducers" (
  "FlowModel" TEXT,
  "FlowTransducer" TEXT
);
CREATE INDEX "ix_FlowModels__FlowTransducers_FlowModel" ON "FlowModels__FlowTransducers" ("FlowModel");

CREATE TABLE "FlowModels__ImplosionProtection" (
  "FlowModel" TEXT,
  "ImplosionProtection" TEXT,
  "OutputSignal" TEXT,
  "BlendCategory" TEXT,
  "TemperatureClass" TEXT,
  "MinProcessTemperature" INTEGER,
  "MaxProcessTemperature" INTEGER,
  "MinAmbientTemperature" INTEGER,
  "MaxAmbientTemperature" INTEGER
);
CREATE INDEX "ix_FlowModels__ImplosionProtection_FlowModel" ON "FlowModels__ImplosionProtection" ("FlowModel");

CREATE TABLE "FlowModels__Indicators" (
  "FlowModel" TEXT,
  "Indicator" BOOLEAN,
  "MinAmbientTemperature" INTEGER,
  "MaxAmbientTemperature" INTEGER
);
CREATE INDEX "ix_FlowModels__Indicators_FlowModel" ON "FlowModels__Indicators" ("FlowModel");

-- Viscosity in cSt.
CREATE TABLE "FlowModels__KinematicViscosities" (
  "FlowModel" TEXT,
  "MeterDN" TEXT,
  "MaxKinematicViscosity" REAL
);
CREATE INDEX "ix_FlowModels__KinematicViscosities_FlowModel" ON "FlowModels__KinematicViscosities" ("FlowModel");

CREATE TABLE "FlowModels__KMinSpeedCompute" (
  "FlowModel" TEXT,
  "K" REAL
);
CREATE INDEX "ix_FlowModels__KMinSpeedCompute_FlowModel" ON "FlowModels__KMinSpeedCompute" ("FlowModel");

CREATE TABLE "FlowModels__OutputSignals" (
  "FlowModel" TEXT,
  "OutputSignal" TEXT
);
CREATE INDEX "ix_FlowModels__OutputSignals_FlowModel" ON "FlowModels__OutputSignals" ("FlowModel");

CREATE TABLE "FlowModels__PowerSources" (
  "FlowModel" TEXT,
  "PowerSource" TEXT
);
CREATE INDEX "ix_FlowModels__PowerSources_FlowModel" ON "FlowModels__PowerSources" ("FlowModel");

-- Ambient limit = (process temperature + C) * B + A within one process-temperature band.
CREATE TABLE "FlowModels__ProcessTAmbTRelations" (
  "FlowModel" TEXT,
  "MinProcessT" INTEGER,
  "MaxProcessT" INTEGER,
  "UpperLineA" REAL,
  "UpperLineB" REAL,
  "UpperLineC" REAL,
  "LowerLineA" REAL,
  "LowerLineB" REAL,
  "LowerLineC" REAL,
  "Indicator" BOOLEAN
);
CREATE INDEX "ix_FlowModels__ProcessTAmbTRelations_FlowModel" ON "FlowModels__ProcessTAmbTRelations" ("FlowModel");

-- Allowed pressure, kPa = (process temperature + C) * B + A within one band.
CREATE TABLE "FlowModels__ProcessTPRelations" (
  "FlowModel" TEXT,
  "Tmin" INTEGER,
  "Tmax" INTEGER,
  "A" REAL,
  "B" REAL,
  "C" REAL
);
CREATE INDEX "ix_FlowModels__ProcessTPRelations_FlowModel" ON "FlowModels__ProcessTPRelations" ("FlowModel");

-- Liquid capacities in l/h, gas capacities as compared directly; pressure drop in kPa,
-- viscosity ceiling in cSt, float density in kg/m3.
CREATE TABLE "FlowModels__RotametersCapacities" (
  "FlowModel" TEXT,
  "MeterDN" TEXT,
  "MinLiquidFlow" REAL,
  "MaxLiquidFlow" REAL,
  "MinGasFlow" REAL,
  "MaxGasFlow" REAL,
  "PressureDrop" REAL,
  "ViscosityCeiling" REAL,
  "FloatDensity" INTEGER
);
CREATE INDEX "ix_FlowModels__RotametersCapacities_FlowModel" ON "FlowModels__RotametersCapacities" ("FlowModel");

-- Lengths in mm, listed ascending.
CREATE TABLE "FlowModels__SignalCables" (
  "FlowModel" TEXT,
  "CableLength" INTEGER
);
CREATE INDEX "ix_FlowModels__SignalCables_FlowModel" ON "FlowModels__SignalCables" ("FlowModel");

CREATE TABLE "FlowModels__Threads" (
  "FlowModel" TEXT,
  "MeterDN" TEXT,
  "Thread" TEXT
);
CREATE INDEX "ix_FlowModels__Threads_FlowModel" ON "FlowModels__Threads" ("FlowModel");

CREATE TABLE "FlowModels__Types" (
  "FlowModel" TEXT,
  "Type" TEXT
);
CREATE INDEX "ix_FlowModels__Types_FlowModel" ON "FlowModels__Types" ("FlowModel");

-- Coefficient tables of the hydraulic computations.
CREATE TABLE "FlowModels__SrvCalcCavitation" (
  "FlowModel" TEXT,
  "K_dPN" REAL,
  "K_Po" REAL
);
CREATE INDEX "ix_FlowModels__SrvCalcCavitation_FlowModel" ON "FlowModels__SrvCalcCavitation" ("FlowModel");

-- Rows are expected in ascending viscosity: the engine picks the smallest
-- tabulated viscosity not below the required one.
CREATE TABLE "FlowModels__SrvCalcCoriolisPressureLoss" (
  "FlowModel" TEXT,
  "MeterDN" TEXT,
  "Medium" TEXT,
  "Viscosity" REAL,
  "VUnits" TEXT,
  "Exponent" TEXT,
  "A" REAL,
  "B" REAL,
  "C" REAL,
  "D" REAL,
  "E" REAL
);
CREATE INDEX "ix_FlowModels__SrvCalcCoriolisPressureLoss_FlowModel" ON "FlowModels__SrvCalcCoriolisPressureLoss" ("FlowModel");

CREATE TABLE "FlowModels__SrvCalcMinSpeed" (
  "FlowModel" TEXT,
  "B" REAL
);
CREATE INDEX "ix_FlowModels__SrvCalcMinSpeed_FlowModel" ON "FlowModels__SrvCalcMinSpeed" ("FlowModel");

CREATE TABLE "FlowModels__SrvCalcPressureLoss" (
  "FlowModel" TEXT,
  "MediumType" TEXT,
  "B" REAL
);
CREATE INDEX "ix_FlowModels__SrvCalcPressureLoss_FlowModel" ON "FlowModels__SrvCalcPressureLoss" ("FlowModel");

CREATE TABLE "FlowModels__SrvCalcVAPressureLoss" (
  "FlowModel" TEXT,
  "MeterDN" INTEGER,
  "B" REAL
);
CREATE INDEX "ix_FlowModels__SrvCalcVAPressureLoss_FlowModel" ON "FlowModels__SrvCalcVAPressureLoss" ("FlowModel");

CREATE TABLE "FlowModels__SrvCalcRangeLimits" (
  "FlowModel" TEXT,
  "FlowBoundary" TEXT,
  "K" REAL,
  "DNDependence" TEXT,
  "SpeedDependence" TEXT
);
CREATE INDEX "ix_FlowModels__SrvCalcRangeLimits_FlowModel" ON "FlowModels__SrvCalcRangeLimits" ("FlowModel");

CREATE TABLE "FlowModels__SrvCalcSpeedDensity" (
  "FlowModel" TEXT,
  "MeterDN" INTEGER,
  "Medium" TEXT,
  "SpeedBoundary" TEXT,
  "K" REAL,
  "CmpConst" REAL,
  "Choose" TEXT
);
CREATE INDEX "ix_FlowModels__SrvCalcSpeedDensity_FlowModel" ON "FlowModels__SrvCalcSpeedDensity" ("FlowModel");

CREATE TABLE "FlowModels__SrvCalcSpeedViscosity" (
  "FlowModel" TEXT,
  "MeterDN" INTEGER,
  "A" REAL,
  "B" REAL,
  "C" REAL
);
CREATE INDEX "ix_FlowModels__SrvCalcSpeedViscosity_FlowModel" ON "FlowModels__SrvCalcSpeedViscosity" ("FlowModel");

CREATE TABLE "FlowModels__SrvReynolds" (
  "FlowModel" TEXT,
  "MeterDN" INTEGER,
  "Reynolds" INTEGER
);
CREATE INDEX "ix_FlowModels__SrvReynolds_FlowModel" ON "FlowModels__SrvReynolds" ("FlowModel");

-- Rule tables are keyed by the model's ordering-code key, not its name.
CREATE TABLE "FlowModels__OrderingCodes" (
  "FlowOCKey" TEXT,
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
CREATE INDEX "ix_FlowModels__OrderingCodes_FlowOCKey" ON "FlowModels__OrderingCodes" ("FlowOCKey");

CREATE TABLE "FlowModels__SpecTemplates" (
  "FlowOCKey" TEXT,
  "Position" INTEGER,
  "Record" TEXT,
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
CREATE INDEX "ix_FlowModels__SpecTemplates_FlowOCKey" ON "FlowModels__SpecTemplates" ("FlowOCKey");

CREATE TABLE "FlowProducers" (
  "Producer" TEXT,
  "ProducerFullName" TEXT
);
CREATE INDEX "ix_FlowProducers_Producer" ON "FlowProducers" ("Producer");

CREATE TABLE "FlowTransducers" (
  "FlowTransducer" TEXT,
  "FlowTransducerSeries" TEXT,
  "FlowTransducerOC" TEXT,
  "Producer" TEXT,
  "Analog" BOOLEAN,
  "Discrete" BOOLEAN,
  "Volume" BOOLEAN,
  "Mass" BOOLEAN,
  "Integral" BOOLEAN,
  "DistantField" BOOLEAN,
  "DistantPanel" BOOLEAN,
  "BaseAccuracy" REAL
);
CREATE INDEX "ix_FlowTransducers_FlowTransducer" ON "FlowTransducers" ("FlowTransducer");

CREATE TABLE "FlowTransducers__DiscreteSettings" (
  "FlowTransducer" TEXT,
  "NumOfSettings" INTEGER,
  "NO1" BOOLEAN,
  "NC1" BOOLEAN,
  "NO2" BOOLEAN,
  "NC2" BOOLEAN
);
CREATE INDEX "ix_FlowTransducers__DiscreteSettings_FlowTransducer" ON "FlowTransducers__DiscreteSettings" ("FlowTransducer");

CREATE TABLE "FlowTransducers__ImplosionProtection" (
  "FlowTransducer" TEXT,
  "ImplosionProtection" TEXT,
  "OutputSignal" TEXT,
  "BlendCategory" TEXT,
  "TemperatureClass" TEXT,
  "MinAmbientTemperature" INTEGER,
  "MaxAmbientTemperature" INTEGER,
  "MinProcessTemperature" INTEGER,
  "MaxProcessTemperature" INTEGER
);
CREATE INDEX "ix_FlowTransducers__ImplosionProtection_FlowTransducer" ON "FlowTransducers__ImplosionProtection" ("FlowTransducer");

CREATE TABLE "FlowTransducers__Indicators" (
  "FlowTransducer" TEXT,
  "Indicator" BOOLEAN,
  "MinAmbientTemperature" INTEGER,
  "MaxAmbientTemperature" INTEGER
);
CREATE INDEX "ix_FlowTransducers__Indicators_FlowTransducer" ON "FlowTransducers__Indicators" ("FlowTransducer");

CREATE TABLE "FlowTransducers__OutputSignals" (
  "FlowTransducer" TEXT,
  "OutputSignal" TEXT
);
CREATE INDEX "ix_FlowTransducers__OutputSignals_FlowTransducer" ON "FlowTransducers__OutputSignals" ("FlowTransducer");

CREATE TABLE "FlowTransducers__PowerSources" (
  "FlowTransducer" TEXT,
  "PowerSource" TEXT
);
CREATE INDEX "ix_FlowTransducers__PowerSources_FlowTransducer" ON "FlowTransducers__PowerSources" ("FlowTransducer");

-- Lengths in mm, listed ascending.
CREATE TABLE "FlowTransducers__SignalCables" (
  "FlowTransducer" TEXT,
  "CableLength" INTEGER
);
CREATE INDEX "ix_FlowTransducers__SignalCables_FlowTransducer" ON "FlowTransducers__SignalCables" ("FlowTransducer");

CREATE TABLE "FlowTransducers__OrderingCodes" (
  "FlowTransducerOCKey" TEXT,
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
CREATE INDEX "ix_FlowTransducers__OrderingCodes_FlowTransducerOCKey" ON "FlowTransducers__OrderingCodes" ("FlowTransducerOCKey");

CREATE TABLE "FlowTransducers__SpecTemplates" (
  "FlowTransducerOCKey" TEXT,
  "Position" INTEGER,
  "Record" TEXT,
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
CREATE INDEX "ix_FlowTransducers__SpecTemplates_FlowTransducerOCKey" ON "FlowTransducers__SpecTemplates" ("FlowTransducerOCKey");
