-- Sample models for the measuring points the search is tried on: a two-setpoint switch and
-- flanged thermocouples for a process that needs PN 63. Invented like the rest of the sample.

INSERT INTO "TemperatureSensors" ("TemperatureSensorModel", "TemperatureSensorSeries", "TemperatureOrderingCodeKey", "Producer", "Method", "ControlType", "Liquid", "Gas", "Vapour", "Granulars", "Solids", "NonAggressive", "WeakAggressive", "Aggressive", "Zones", "Sensors", "BodyType", "OuputPart", "Form", "Unprotected", "PlugInConnection", "FlangeConnection", "ThreadConnection", "ClampingConnection", "WeldedConnection", "PanelConnection", "NSC", "NoSignal", "NaturalSignal", "4_20_mA_passive", "4_20_mA_passive_HART", "RS485", "DryContactRelay", "InductiveRelay", "NoPowerSupply", "PowerSupply24VDC", "PowerSupply220VAC", "ProtectionSleeveIntegration", "ProtectionSleeveConstruction", "MinAmbientTemperature", "MaxAmbientTemperature", "Indicator", "MinAmbientTemperatureLCD", "MaxAmbientTemperatureLCD", "SensorPN", "PureMedium", "NonPureMedium") VALUES
('ТХА-310Д', 'ТХА-300', 'ТХА-300', 'Метран', 'термоэлектрический', 'дискретный', 1, 1, 1, 0, 0, 1, 1, 0, 1, 1, 'жёсткий', 'с клеммной головкой', 'прямая', 1, 0, 0, 1, 0, 0, 0, 'ХА', 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, -40, 85, 0, NULL, NULL, 40.0, 1, 0),
('ТХА-320Ф', 'ТХА-300', 'ТХА-300', 'Метран', 'термоэлектрический', 'аналоговый', 1, 1, 1, 0, 0, 1, 1, 0, 1, 1, 'жёсткий', 'с клеммной головкой', 'прямая', 1, 0, 1, 0, 0, 0, 0, 'ХА', 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, -50, 85, 0, NULL, NULL, NULL, 1, 0),
('ТХА-321Ф', 'ТХА-300', 'ТХА-300', 'Метран', 'термоэлектрический', 'аналоговый', 1, 1, 1, 0, 0, 1, 1, 0, 1, 1, 'жёсткий', 'с клеммной головкой', 'прямая', 1, 0, 1, 0, 0, 0, 0, 'ХА', 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, -50, 85, 0, NULL, NULL, NULL, 1, 0);

INSERT INTO "TemperatureSensors__DiscreteSettings" ("TemperatureSensorModel", "NumOfSettings", "NO1", "NC1", "NO2", "NC2") VALUES
('ТХА-310Д', 1, 1, 1, 0, 0),
('ТХА-310Д', 2, 1, 1, 1, 1);

INSERT INTO "TemperatureSensors__Flanges" ("TemperatureSensorModel", "SurfaceType", "SurfaceName", "PN", "DN", "DN20", "DN25", "DN40", "DN50") VALUES
('ТХА-320Ф', 'исп.5 ГОСТ 12815-80', 'паз', 40.0, 50.0, 0, 0, 0, 1),
('ТХА-320Ф', 'исп.5 ГОСТ 12815-80', 'паз', 63.0, 50.0, 0, 0, 0, 1),
('ТХА-321Ф', 'исп.5 ГОСТ 12815-80', 'паз', 40.0, 50.0, 0, 0, 0, 1);

INSERT INTO "TemperatureSensors__MountingLengths" ("TemperatureSensorModel", "MountLength") VALUES
('ТХА-310Д', 100),
('ТХА-310Д', 160),
('ТХА-320Ф', 100),
('ТХА-320Ф', 160),
('ТХА-321Ф', 100),
('ТХА-321Ф', 160);

INSERT INTO "TemperatureSensors__Threads" ("TemperatureModel", "Thread") VALUES
('ТХА-310Д', 'M20x1,5 наружная');

INSERT INTO "TemperatureSensors__TemperatureRanges" ("TemperatureModel", "NSC", "ToleranceClass", "MinTemperature", "MaxTemperature", "BaseAccuracy") VALUES
('ТХА-310Д', 'ХА', '', 0, 400, 1.0),
('ТХА-310Д', 'ХА', '', 0, 800, 1.5),
('ТХА-320Ф', 'ХА', '1', -40, 1000, NULL),
('ТХА-320Ф', 'ХА', '2', -40, 1100, NULL),
('ТХА-321Ф', 'ХА', '1', -40, 1000, NULL),
('ТХА-321Ф', 'ХА', '2', -40, 1100, NULL);
