/*
 * Shared starting values for the flow-engine tests. It provides one catalogue object for objects
 * that never read a file, a filled liquid measuring point with a water variant derived from it,
 * and a routine that fills an existing meter's tech data and row lists. Tests take these values
 * and change single fields before running their checks.
 */
#pragma once

#include "catalogue/FlowCatalogue.h"
#include "flow/FlowMeter.h"
#include "flow/FlowTransducer.h"

#include <QString>

// A catalogue over no file, for objects whose tests never read one.
inline CFlowBase& UnreadFlowCatalogue() {
    // A function-local static, built on the first call and returned to every later caller, so
    // every test that uses it shares this one object.
    static CFlowBase none{catalogue::ConnectionSettings{}};
    return none;
}

// A liquid measuring point and a complete vortex meter that passes its requirement chain for
// it: every list holds the one row the requirement needs.
inline FlowInputData LiquidPoint() {
    FlowInputData in;
    in.FlowKind = QStringLiteral("объемный");
    in.Medium = QStringLiteral("жидкость");
    in.Aggressivity = QStringLiteral("нейтральная");
    in.ControlType = QStringLiteral("аналоговый");
    in.ExProtection = QStringLiteral("без взрывозащиты");
    in.BlendCategory = QStringLiteral("IIA");
    in.TemperatureClass = QStringLiteral("T3");
    in.LocalIndication = QStringLiteral("нет");
    in.Contact1 = QStringLiteral("НР");
    in.Contact2 = QStringLiteral("НЗ");
    in.Producer = QStringLiteral("*");
    in.MeterType = QStringLiteral("интегрированный");
    in.ConnectionType = QStringLiteral("фланцевое");
    in.OutputSignal = QStringLiteral("4-20 мА");
    in.PowerSource = QStringLiteral("24 В");
    in.FlowUnits = QStringLiteral("м3/ч");
    in.MinFlow = 1;
    in.MaxFlow = 7;
    in.MinPressure = 100;
    in.MaxPressure = 1000;
    in.Accuracy = 1.5F;
    in.SetpointCount = 1;
    in.MinProcessTemperature = 10;
    in.MaxProcessTemperature = 90;
    in.MinAmbientTemperature = -10;
    in.MaxAmbientTemperature = 40;
    in.CableLength = 0;
    return in;
}

// A water point with the sample catalogue's supply, sealing surface and working numbers.
inline FlowInputData SampleWaterPoint() {
    // Starts from LiquidPoint, so every field not overwritten here, such as MinFlow 1 and
    // MaxAmbientTemperature 40, keeps that point's value.
    FlowInputData in = LiquidPoint();
    in.PowerSource = QStringLiteral("=24 В");
    in.SealingSurface = QStringLiteral("соединительный выступ");
    in.MaxFlow = 10;
    in.MaxPressure = 600;
    in.Density = 1000;
    in.Viscosity = 1;
    in.Compressibility = 1;
    in.Accuracy = 2.5F;
    in.MinProcessTemperature = 20;
    in.MaxProcessTemperature = 60;
    in.MinAmbientTemperature = 5;
    return in;
}

// Writes only into the meter passed in, so fields of TechData and Rows not set here keep whatever
// the meter held. Each added row is keyed by the same text as FlowModel.
inline void FillGoodMeter(CFlowMeter& m) {
    const QString n = QStringLiteral("V-1");
    m.TechData.FlowModel = n;
    m.TechData.FlowOCKey = QStringLiteral("V-1");
    m.TechData.Producer = QStringLiteral("Прибор");
    m.TechData.Method = QStringLiteral("вихревой");
    m.TechData.Volume = m.TechData.Analog = m.TechData.Discrete = m.TechData.Local = true;
    m.TechData.Liquid = m.TechData.Gas = true;
    m.TechData.MaxProcessPressure = 1600;
    m.TechData.BaseAccuracyLiquid = 1.0F;
    m.TechData.BaseAccuracyGas = 1.5F;
    m.TechData.Flange = true;
    m.TechData.IsScale = true;
    // One row per list, keyed by n; the type, output signal and power texts are the ones
    // LiquidPoint asks for: 'интегрированный', '4-20 мА' and '24 В'.
    m.Rows.Types.push_back({n, QStringLiteral("интегрированный")});
    m.Rows.OutputSignals.push_back({n, QStringLiteral("4-20 мА")});
    m.Rows.PowerSources.push_back({n, QStringLiteral("24 В")});
    m.Rows.DiscreteSettings.push_back({n, 2, true, true, true, true});
    m.Rows.ImplosionProtection.push_back(
        {n, QStringLiteral("обычное"), QStringLiteral("4-20 мА"), QString(), QString(), -40, 250,
         -40, 70});
    m.Rows.Indicators.push_back({n, true, -20, 60});
}
