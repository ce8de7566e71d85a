-- Accessories that take the checks' remaining branches: a well whose flange fits but that
-- cannot take a sensor by thread and has no pressure rating, and a head-mounted transducer
-- with three accuracy classes of one characteristic, no supply of its own, a display that
-- stands less cold than the body and no explosion-protection rows.

INSERT INTO "TemperatureThermowells" ("ThermowellModel","ThermowellModelOrderingCodeKey","Producer","NonAggressive","WeakAggressive","Aggressive","FlangeConnection","ThreadConnection","WeldedConnection","ThermowellPN","MinProcessTemperature","MaxProcessTemperature") VALUES
 ('TW 111','TWX11','Тесей',1,1,0,1,0,1,0,-50,400);

INSERT INTO "TemperatureThermowells__Flanges" ("ThermowellModel","SurfaceType","SurfaceName","PN","DN","DN20","DN25","DN40","DN50") VALUES
 ('TW 111','исп.1 ГОСТ 12815-80','соединительный выступ',16,25,0,1,0,0),
 ('TW 111','исп.1 ГОСТ 12815-80','соединительный выступ',40,25,0,1,0,0);

INSERT INTO "TemperatureThermowells__Lengths" ("ThermowellModel","MountLength") VALUES
 ('TW 111',100),('TW 111',160);

INSERT INTO "TemperatureThermowells__OrderingCodes" ("ThermowelModelOrderingCodeKey","Position","Value","Criterion1","Value1","Criterion2","Value2","Criterion3","Value3","Comment") VALUES
 ('TWX11',1,'ГЗФ-11','',NULL,NULL,NULL,NULL,NULL,'гильза фланцевая'),
 ('TWX11',2,'100','Монтажная длина','100',NULL,NULL,NULL,NULL,'L = 100 мм'),
 ('TWX11',2,'160','Монтажная длина','160',NULL,NULL,NULL,NULL,'L = 160 мм');

INSERT INTO "TemperatureThermowells__SpecTemplates" ("ThermowellKey","Position","RecordValue","Criterion1","Value1","Criterion2","Value2") VALUES
 ('TWX11',1,'Гильза защитная фланцевая ГЗФ-11',NULL,NULL,NULL,NULL),
 ('TWX11',2,'монтажная длина <L> мм',NULL,NULL,NULL,NULL);

INSERT INTO "TemperatureTransducers" ("TemperatureTransducerModel","TemperatureTransducerSeries","TemperatureTransducerModelOrderingCodeKey","Producer","Analog","Discrete","IntegralMount","FieldMount","PanelMount","Unprotected","Pt100_385","Pt100_3916","Pt50_385","Pt50_3916","Cu100_428","Cu50_428","KType","LType","4_20_mA_passive","4_20_mA_passive_HART","RS485","DryContactRelay","InductiveRelay","2_wire_connection","3_wire_connection","4_wire_connection","NoPowerSupply","PowerSupply24VDC","PowerSupply220VAC","MaxNumOfSensingElements","MinAmbientTemperature","MaxAmbientTemperature","Indicator","MinAmbientTemperatureLCD","MaxAmbientTemperatureLCD") VALUES
 ('TT 211','ТХ-11','TX11','Тесей',1,0,1,0,0,1,1,0,0,0,0,0,0,0,1,0,0,0,0,0,1,0,1,1,0,1,-40,70,1,-20,70);

INSERT INTO "TemperatureTransducers__IP" ("TemperatureTransducerModel","DustProtection","WaterProtection") VALUES
 ('TT 211','6','5');

INSERT INTO "TemperatureTransducers__TemperatureRanges" ("TemperatureTransducerModel","NSC","MinTemperature","MaxTemperature","BaseAccuracy","ErrorPr","ErrorC","MinSpan") VALUES
 ('TT 211','100П (385)',-50,500,0.5,0.2,0.3,10),
 ('TT 211','100П (385)',-50,500,0.25,0.1,0.2,10),
 ('TT 211','100П (385)',-50,500,0.1,0.05,0.1,20);

INSERT INTO "TemperatureTransducers__OrderingCodes" ("TemperatureTransducerModelOrderingCodeKey","Position","Value","Criterion1","Value1","Criterion2","Value2","Criterion3","Value3","Comment") VALUES
 ('TX11',1,'ТХ-11','',NULL,NULL,NULL,NULL,NULL,'преобразователь в головку датчика'),
 ('TX11',2,'И','Тип выходного сигнала','4-20 мА',NULL,NULL,NULL,NULL,'выход 4-20 мА'),
 ('TX11',3,'0,5','Класс точности',0.5,NULL,NULL,NULL,NULL,'класс точности 0,5'),
 ('TX11',3,'0,25','Класс точности',0.25,NULL,NULL,NULL,NULL,'класс точности 0,25'),
 ('TX11',3,'0,1','Класс точности',0.1,NULL,NULL,NULL,NULL,'класс точности 0,1'),
 ('TX11',4,'ЖКИ','Индикация','да',NULL,NULL,NULL,NULL,'с индикатором');

INSERT INTO "TemperatureTransducers__SpecTemplates" ("TemperatureTransducerKey","Position","RecordValue","Criterion1","Value1","Criterion2","Value2") VALUES
 ('TX11',1,'Преобразователь нормирующий ТХ-11',NULL,NULL,NULL,NULL),
 ('TX11',2,'диапазон <T> °C',NULL,NULL,NULL,NULL),
 ('TX11',3,'с индикатором','Индикация','да',NULL,NULL);
