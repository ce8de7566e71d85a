-- Thermowells and normalising transducers that complete a temperature sensor.
-- Child tables keep the model name in their first column: the data buffer
-- takes it by position.

CREATE TABLE "TemperatureThermowells" (
  "ThermowellModel" TEXT,
  "ThermowellModelOrderingCodeKey" TEXT,
  "Producer" TEXT,
  "NonAggressive" BOOLEAN,
  "WeakAggressive" BOOLEAN,
  "Aggressive" BOOLEAN,
  "FlangeConnection" BOOLEAN,
  "ThreadConnection" BOOLEAN,
  "WeldedConnection" BOOLEAN,
  "ThermowellPN" REAL,
  "MinProcessTemperature" INTEGER,
  "MaxProcessTemperature" INTEGER
);
CREATE INDEX "ix_TemperatureThermowells_ThermowellModel" ON "TemperatureThermowells" ("ThermowellModel");

CREATE TABLE "TemperatureThermowells__Flanges" (
  "ThermowellModel" TEXT,
  "SurfaceType" TEXT,
  "SurfaceName" TEXT,
  "PN" REAL,
  "DN" REAL,
  "DN20" BOOLEAN,
  "DN25" BOOLEAN,
  "DN40" BOOLEAN,
  "DN50" BOOLEAN
);
CREATE INDEX "ix_TemperatureThermowells__Flanges_ThermowellModel" ON "TemperatureThermowells__Flanges" ("ThermowellModel");

CREATE TABLE "TemperatureThermowells__Lengths" (
  "ThermowellModel" TEXT,
  "MountLength" INTEGER
);
CREATE INDEX "ix_TemperatureThermowells__Lengths_ThermowellModel" ON "TemperatureThermowells__Lengths" ("ThermowellModel");

CREATE TABLE "TemperatureThermowells__Threads" (
  "ThermowellModel" TEXT,
  "SensorThread" TEXT,
  "ConnectionThread" TEXT
);
CREATE INDEX "ix_TemperatureThermowells__Threads_ThermowellModel" ON "TemperatureThermowells__Threads" ("ThermowellModel");

-- Key spelled with one "l", unlike the model table's column. The criterion values take what
-- they are given: a number (PN, an accuracy class) is stored as a number and read with the run's
-- decimal separator, where a text "0,25" would read under a "," run only.
CREATE TABLE "TemperatureThermowells__OrderingCodes" (
  "ThermowelModelOrderingCodeKey" TEXT,
  "Position" INTEGER,
  "Value" TEXT,
  "Criterion1" TEXT, "Value1", "Criterion2" TEXT, "Value2", "Criterion3" TEXT, "Value3",
  "Criterion4" TEXT, "Value4", "Criterion5" TEXT, "Value5", "Criterion6" TEXT, "Value6",
  "Comment" TEXT
);
CREATE INDEX "ix_TemperatureThermowells__OrderingCodes_ThermowelModelOrderingCodeKey" ON "TemperatureThermowells__OrderingCodes" ("ThermowelModelOrderingCodeKey");

CREATE TABLE "TemperatureThermowells__SpecTemplates" (
  "ThermowellKey" TEXT,
  "Position" INTEGER,
  "RecordValue" TEXT,
  "Criterion1" TEXT, "Value1" TEXT, "Criterion2" TEXT, "Value2" TEXT, "Criterion3" TEXT, "Value3" TEXT,
  "Criterion4" TEXT, "Value4" TEXT, "Criterion5" TEXT, "Value5" TEXT, "Criterion6" TEXT, "Value6" TEXT
);
CREATE INDEX "ix_TemperatureThermowells__SpecTemplates_ThermowellKey" ON "TemperatureThermowells__SpecTemplates" ("ThermowellKey");

CREATE TABLE "TemperatureTransducers" (
  "TemperatureTransducerModel" TEXT,
  "TemperatureTransducerSeries" TEXT,
  "TemperatureTransducerModelOrderingCodeKey" TEXT,
  "Producer" TEXT,
  "Analog" BOOLEAN,
  "Discrete" BOOLEAN,
  "IntegralMount" BOOLEAN,
  "FieldMount" BOOLEAN,
  "PanelMount" BOOLEAN,
  "Unprotected" BOOLEAN,
  "Pt100_385" BOOLEAN,
  "Pt100_3916" BOOLEAN,
  "Pt50_385" BOOLEAN,
  "Pt50_3916" BOOLEAN,
  "Cu100_428" BOOLEAN,
  "Cu50_428" BOOLEAN,
  "KType" BOOLEAN,
  "LType" BOOLEAN,
  "4_20_mA_passive" BOOLEAN,
  "4_20_mA_passive_HART" BOOLEAN,
  "RS485" BOOLEAN,
  "DryContactRelay" BOOLEAN,
  "InductiveRelay" BOOLEAN,
  "2_wire_connection" BOOLEAN,
  "3_wire_connection" BOOLEAN,
  "4_wire_connection" BOOLEAN,
  "NoPowerSupply" BOOLEAN,
  "PowerSupply24VDC" BOOLEAN,
  "PowerSupply220VAC" BOOLEAN,
  "MaxNumOfSensingElements" INTEGER,
  "MinAmbientTemperature" INTEGER,
  "MaxAmbientTemperature" INTEGER,
  "Indicator" BOOLEAN,
  "MinAmbientTemperatureLCD" INTEGER,
  "MaxAmbientTemperatureLCD" INTEGER
);
CREATE INDEX "ix_TemperatureTransducers_TemperatureTransducerModel" ON "TemperatureTransducers" ("TemperatureTransducerModel");

CREATE TABLE "TemperatureTransducers__DiscreteSettings" (
  "TemperatureTransducerModel" TEXT,
  "NumOfSettings" INTEGER,
  "NO1" BOOLEAN,
  "NC1" BOOLEAN,
  "NO2" BOOLEAN,
  "NC2" BOOLEAN
);
CREATE INDEX "ix_TemperatureTransducers__DiscreteSettings_TemperatureTransducerModel" ON "TemperatureTransducers__DiscreteSettings" ("TemperatureTransducerModel");

CREATE TABLE "TemperatureTransducers__ImplosionProtection" (
  "TemperatureTransducerModel" TEXT,
  "ProtectionType" TEXT,
  "BlendCategory" TEXT,
  "TemperatureClass" TEXT,
  "MinAmbientTemperature" REAL,
  "MaxAmbientTemperature" REAL
);
CREATE INDEX "ix_TemperatureTransducers__ImplosionProtection_TemperatureTransducerModel" ON "TemperatureTransducers__ImplosionProtection" ("TemperatureTransducerModel");

CREATE TABLE "TemperatureTransducers__IP" (
  "TemperatureTransducerModel" TEXT,
  "DustProtection" TEXT,
  "WaterProtection" TEXT
);
CREATE INDEX "ix_TemperatureTransducers__IP_TemperatureTransducerModel" ON "TemperatureTransducers__IP" ("TemperatureTransducerModel");

CREATE TABLE "TemperatureTransducers__TemperatureRanges" (
  "TemperatureTransducerModel" TEXT,
  "NSC" TEXT,
  "MinTemperature" INTEGER,
  "MaxTemperature" INTEGER,
  "BaseAccuracy" REAL,
  "ErrorPr" REAL,
  "ErrorC" REAL,
  "MinSpan" INTEGER
);
CREATE INDEX "ix_TemperatureTransducers__TemperatureRanges_TemperatureTransducerModel" ON "TemperatureTransducers__TemperatureRanges" ("TemperatureTransducerModel");

-- Criterion values as in the thermowells' rows.
CREATE TABLE "TemperatureTransducers__OrderingCodes" (
  "TemperatureTransducerModelOrderingCodeKey" TEXT,
  "Position" INTEGER,
  "Value" TEXT,
  "Criterion1" TEXT, "Value1", "Criterion2" TEXT, "Value2", "Criterion3" TEXT, "Value3",
  "Criterion4" TEXT, "Value4", "Criterion5" TEXT, "Value5", "Criterion6" TEXT, "Value6",
  "Comment" TEXT
);
CREATE INDEX "ix_TemperatureTransducers__OrderingCodes_TemperatureTransducerModelOrderingCodeKey" ON "TemperatureTransducers__OrderingCodes" ("TemperatureTransducerModelOrderingCodeKey");

CREATE TABLE "TemperatureTransducers__SpecTemplates" (
  "TemperatureTransducerKey" TEXT,
  "Position" INTEGER,
  "RecordValue" TEXT,
  "Criterion1" TEXT, "Value1" TEXT, "Criterion2" TEXT, "Value2" TEXT, "Criterion3" TEXT, "Value3" TEXT,
  "Criterion4" TEXT, "Value4" TEXT, "Criterion5" TEXT, "Value5" TEXT, "Criterion6" TEXT, "Value6" TEXT
);
CREATE INDEX "ix_TemperatureTransducers__SpecTemplates_TemperatureTransducerKey" ON "TemperatureTransducers__SpecTemplates" ("TemperatureTransducerKey");
