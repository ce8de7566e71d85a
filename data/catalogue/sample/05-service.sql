INSERT INTO "SERVICE__OutputSignals" ("Signal","Type") VALUES
 ('4-20 мА','аналоговый'),
 ('4-20 мА + HART','аналоговый'),
 ('4-20 мА активный','аналоговый'),
 ('4-20 мА активный + HART','аналоговый'),
 ('RS-485','аналоговый'),
 ('Релейный СК','дискретный'),
 ('Релейный индуктивный','дискретный'),
 ('Релейный токовый','дискретный');

INSERT INTO "SERVICE__PN" ("PN") VALUES
 (1),(1.6),(2.5),(4),(6),(6.3),(10),(16),(25),(40),
 (63),(64),(100),(160),(200),(250),(320),(400);

INSERT INTO "SERVICE__PowerSources" ("PowerSource") VALUES
 ('без доп. ИП'),('=24В'),('=36В'),('~110В'),('~220В');

INSERT INTO "SERVICE__BlendCategories" ("BlendCategory") VALUES
 ('IIA'),('IIB'),('IIC');

INSERT INTO "SERVICE__Constructions" ("Construction") VALUES
 ('с клеммной головкой'),('с удлинительным кабелем'),('прямая'),('угловая'),('прямая или угловая');

INSERT INTO "SERVICE__DN" ("DN") VALUES
 ('15'),('20'),('25'),('32'),('40'),('50'),('65'),('80'),('100'),('125'),('150'),('200');

INSERT INTO "SERVICE__GlandsNames" ("GlandName") VALUES
 ('кабельный ввод M20x1,5'),('кабельный ввод M25x1,5'),('кабельный ввод 1/2-NPT'),('заглушка M20x1,5');

INSERT INTO "SERVICE__GlandsTypes" ("GlandType") VALUES
 ('для небронированного кабеля'),('для бронированного кабеля'),('для кабеля в металлорукаве'),('взрывонепроницаемый');

INSERT INTO "SERVICE__ImplosionPerfomances" ("ProtectionType") VALUES
 ('б/в'),('Exi'),('Ex di'),('Exd');

INSERT INTO "SERVICE__NSC" ("NSC") VALUES
 ('100П (385)'),('100П (3910)'),('50П (385)'),('50П (3910)'),('100М (428)'),('50М (428)'),('ХА'),('ХК');

INSERT INTO "SERVICE__ProcessTableNames" ("ProcessTableName") VALUES
 ('Температура'),('Давление'),('Уровень'),('Расход');

INSERT INTO "SERVICE__TClasses" ("TemperatureClass") VALUES
 ('T1'),('T2'),('T3'),('T4'),('T5'),('T6');

INSERT INTO "SERVICE__Threads" ("Thread") VALUES
 ('M20x1,5 наружная'),('M27x2 наружная'),('M33x2 наружная'),('G1/2 наружная'),
 ('G 3/4 наружная'),('G1 наружная'),('1/2-NPT наружная'),('3/4-NPT наружная');
