-- Temperature sensor catalogue: model table, its child tables, rule tables,
-- producers, series and pictures.
-- Child tables keep the owning model's name in their first column; the buffer
-- reads that column by position.

CREATE TABLE "TemperatureSensors" (
  "TemperatureSensorModel" TEXT,
  "TemperatureSensorSeries" TEXT,
  "TemperatureOrderingCodeKey" TEXT,
  "Producer" TEXT,
  "Method" TEXT,
  "ControlType" TEXT,
  "Liquid" BOOLEAN,
  "Gas" BOOLEAN,
  "Vapour" BOOLEAN,
  "Granulars" BOOLEAN,
  "Solids" BOOLEAN,
  "NonAggressive" BOOLEAN,
  "WeakAggressive" BOOLEAN,
  "Aggressive" BOOLEAN,
  "Zones" INTEGER,
  "Sensors" INTEGER,
  "BodyType" TEXT,
  "OuputPart" TEXT,
  "Form" TEXT,
  "Unprotected" BOOLEAN,
  "PlugInConnection" BOOLEAN,
  "FlangeConnection" BOOLEAN,
  "ThreadConnection" BOOLEAN,
  "ClampingConnection" BOOLEAN,
  "WeldedConnection" BOOLEAN,
  "PanelConnection" BOOLEAN,
  "NSC" TEXT,
  "NoSignal" BOOLEAN,
  "NaturalSignal" BOOLEAN,
  "4_20_mA_passive" BOOLEAN,
  "4_20_mA_passive_HART" BOOLEAN,
  "RS485" BOOLEAN,
  "DryContactRelay" BOOLEAN,
  "InductiveRelay" BOOLEAN,
  "NoPowerSupply" BOOLEAN,
  "PowerSupply24VDC" BOOLEAN,
  "PowerSupply220VAC" BOOLEAN,
  "ProtectionSleeveIntegration" BOOLEAN,
  "ProtectionSleeveConstruction" BOOLEAN,
  "MinAmbientTemperature" INTEGER,
  "MaxAmbientTemperature" INTEGER,
  "Indicator" BOOLEAN,
  "MinAmbientTemperatureLCD" INTEGER,
  "MaxAmbientTemperatureLCD" INTEGER,
  "SensorPN" REAL,
  "PureMedium" BOOLEAN,
  "NonPureMedium" BOOLEAN
);
CREATE INDEX "ix_TemperatureSensors_TemperatureSensorModel" ON "TemperatureSensors" ("TemperatureSensorModel");

CREATE TABLE "TemperatureSensors__DiscreteSettings" (
  "TemperatureSensorModel" TEXT,
  "NumOfSettings" INTEGER,
  "NO1" BOOLEAN,
  "NC1" BOOLEAN,
  "NO2" BOOLEAN,
  "NC2" BOOLEAN
);
CREATE INDEX "ix_TemperatureSensors__DiscreteSettings_TemperatureSensorModel" ON "TemperatureSensors__DiscreteSettings" ("TemperatureSensorModel");

CREATE TABLE "TemperatureSensors__Flanges" (
  "TemperatureSensorModel" TEXT,
  "SurfaceType" TEXT,
  "SurfaceName" TEXT,
  "PN" REAL,
  "DN" REAL,
  "DN20" BOOLEAN,
  "DN25" BOOLEAN,
  "DN40" BOOLEAN,
  "DN50" BOOLEAN
);
CREATE INDEX "ix_TemperatureSensors__Flanges_TemperatureSensorModel" ON "TemperatureSensors__Flanges" ("TemperatureSensorModel");

CREATE TABLE "TemperatureSensors__ImplosionProtection" (
  "TemperatureSensorModel" TEXT,
  "ProtectionType" TEXT,
  "BlendCategory" TEXT,
  "TemperatureClass" TEXT,
  "MinAmbientTemperature" INTEGER,
  "MaxAmbientTemperature" INTEGER
);
CREATE INDEX "ix_TemperatureSensors__ImplosionProtection_TemperatureSensorModel" ON "TemperatureSensors__ImplosionProtection" ("TemperatureSensorModel");

CREATE TABLE "TemperatureSensors__IP" (
  "TemperatureSensorModel" TEXT,
  "DustProtection" TEXT,
  "WaterProtection" TEXT
);
CREATE INDEX "ix_TemperatureSensors__IP_TemperatureSensorModel" ON "TemperatureSensors__IP" ("TemperatureSensorModel");

CREATE TABLE "TemperatureSensors__CableLengths" (
  "TemperatureSensorModel" TEXT,
  "CableLength" INTEGER
);
CREATE INDEX "ix_TemperatureSensors__CableLengths_TemperatureSensorModel" ON "TemperatureSensors__CableLengths" ("TemperatureSensorModel");

CREATE TABLE "TemperatureSensors__MountingLengths" (
  "TemperatureSensorModel" TEXT,
  "MountLength" INTEGER
);
CREATE INDEX "ix_TemperatureSensors__MountingLengths_TemperatureSensorModel" ON "TemperatureSensors__MountingLengths" ("TemperatureSensorModel");

CREATE TABLE "TemperatureSensors__ThermoResistorsMountingLengths" (
  "TemperatureSensorModel" TEXT,
  "MountLength" INTEGER,
  "2_wire_connection" BOOLEAN,
  "3_wire_connection" BOOLEAN,
  "4_wire_connection" BOOLEAN
);
CREATE INDEX "ix_TemperatureSensors__ThermoResistorsMountingLengths_TemperatureSensorModel" ON "TemperatureSensors__ThermoResistorsMountingLengths" ("TemperatureSensorModel");

CREATE TABLE "TemperatureSensors__ThermoResistorsConnectionCircuits" (
  "TemperatureSensorModel" TEXT,
  "NumOfElements" INTEGER,
  "2_wire_connection" BOOLEAN,
  "3_wire_connection" BOOLEAN,
  "4_wire_connection" BOOLEAN
);
CREATE INDEX "ix_TemperatureSensors__ThermoResistorsConnectionCircuits_TemperatureSensorModel" ON "TemperatureSensors__ThermoResistorsConnectionCircuits" ("TemperatureSensorModel");

CREATE TABLE "TemperatureSensors__TemperatureRanges" (
  "TemperatureModel" TEXT,
  "NSC" TEXT,
  "ToleranceClass" TEXT,
  "MinTemperature" INTEGER,
  "MaxTemperature" INTEGER,
  "BaseAccuracy" REAL
);
CREATE INDEX "ix_TemperatureSensors__TemperatureRanges_TemperatureModel" ON "TemperatureSensors__TemperatureRanges" ("TemperatureModel");

CREATE TABLE "TemperatureSensors__Threads" (
  "TemperatureModel" TEXT,
  "Thread" TEXT
);
CREATE INDEX "ix_TemperatureSensors__Threads_TemperatureModel" ON "TemperatureSensors__Threads" ("TemperatureModel");

CREATE TABLE "TemperatureSensors__TemperatureThermowells" (
  "TemperatureModel" TEXT,
  "ThermowellModel" TEXT
);
CREATE INDEX "ix_TemperatureSensors__TemperatureThermowells_TemperatureModel" ON "TemperatureSensors__TemperatureThermowells" ("TemperatureModel");

CREATE TABLE "TemperatureSensors__TemperatureTransducers" (
  "TemperatureModel" TEXT,
  "TransducerModel" TEXT
);
CREATE INDEX "ix_TemperatureSensors__TemperatureTransducers_TemperatureModel" ON "TemperatureSensors__TemperatureTransducers" ("TemperatureModel");

-- Several models of a series may share one key; rows then tell them apart by
-- their criteria.
CREATE TABLE "TemperatureSensors__OrderingCodes" (
  "TemperatureOrderingCodeKey" TEXT,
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
CREATE INDEX "ix_TemperatureSensors__OrderingCodes_TemperatureOrderingCodeKey" ON "TemperatureSensors__OrderingCodes" ("TemperatureOrderingCodeKey");

-- Keyed by the model's ordering-code key, like the ordering-code rows.
CREATE TABLE "TemperatureSensors__SpecTemplates" (
  "TemperatureSensorKey" TEXT,
  "Position" INTEGER,
  "RecordValue" TEXT,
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
CREATE INDEX "ix_TemperatureSensors__SpecTemplates_TemperatureSensorKey" ON "TemperatureSensors__SpecTemplates" ("TemperatureSensorKey");

-- Short names are what the model tables of every instrument kind hold;
-- full names are printed in the equipment list.
CREATE TABLE "Producers" (
  "Producer" TEXT,
  "ProducerFullName" TEXT
);
CREATE INDEX "ix_Producers_Producer" ON "Producers" ("Producer");

-- No fixed layout exists and no rows are read from it; columns chosen to list
-- each sensor series once with its producer.
CREATE TABLE "TemperatureSensorsSeries" (
  "TemperatureSensorSeries" TEXT,
  "Producer" TEXT
);

CREATE TABLE "Temperature__Pictures" (
  "TemperatureSensorModel" TEXT,
  "PictureFile" TEXT,
  "Comment" TEXT
);
CREATE INDEX "ix_Temperature__Pictures_TemperatureSensorModel" ON "Temperature__Pictures" ("TemperatureSensorModel");
