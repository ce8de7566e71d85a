-- PN 16 flanges for the differential-pressure meters, so that a low-pressure point finds them
-- as it finds the vortex and variable-area meters.
INSERT INTO "FlowModels__Flanges" ("FlowModel","MeterDN","SurfaceType","SurfaceName","PN","DN","Flangeless") VALUES
 ('ДПР-50Д','50','исп.1','соединительный выступ',16,50,0),
 ('ДПР-50Д','80','исп.1','соединительный выступ',16,80,0),
 ('ДПР-50Д','100','исп.1','соединительный выступ',16,100,0),
 ('ДРС-100В','50','исп.1','соединительный выступ',16,50,0),
 ('ДРС-100В','80','исп.1','соединительный выступ',16,80,0),
 ('ДРС-100В','100','исп.1','соединительный выступ',16,100,0),
 ('ДРС-100В','150','исп.1','соединительный выступ',16,150,0);
