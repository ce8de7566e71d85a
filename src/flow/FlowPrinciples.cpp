/*
 * Maps each measuring method name to a factory for its principle class and a function that copies
 * that principle's results into the meter. FindPrinciple scans for an exact name match;
 * CreatePrinciple returns null for an unknown method.
 */
#include "flow/FlowPrinciples.h"

#include <array>


namespace {

template <class Principle> std::unique_ptr<CFlowMeter> Make(CFlowBase& catalogue) {
    return std::make_unique<Principle>(catalogue);
}

// Every result the principle may set reaches the meter, the criteria "Шкала", "Расход max" and
// "Расход min" among the readers.
void TakeCommon(const CFlowMeter& p, CFlowMeter& m) {
    m.ChosenDN = p.ChosenDN;
    m.ScaleMax = p.ScaleMax;
    m.ScaleWhole = p.ScaleWhole;
    m.PressureLoss = p.PressureLoss;
    m.DNMaxFlow = p.DNMaxFlow;
    m.DNMinFlow = p.DNMinFlow;
    m.EqMaxFlow = p.EqMaxFlow;
    m.EqMinFlow = p.EqMinFlow;
}

void TakeAltFall(const CFlowMeter& p, CFlowMeter& m) {
    TakeCommon(p, m);
    // The cast holds because the table pairs this function only with CAltFall objects; their own
    // chosen DN replaces the common one.
    m.ChosenDN = static_cast<const CAltFall&>(p).OwnChosenDN;
}

void TakeRotameter(const CFlowMeter& p, CFlowMeter& m) {
    TakeCommon(p, m);
    const auto& r = static_cast<const CFlowMeterRotameter&>(p);
    m.ChosenDN = r.OwnChosenDN;
    // Rotameters also replace the common EqMaxFlow with their own.
    m.EqMaxFlow = r.OwnEqMaxFlow;
}

const std::array<FlowPrinciple, 7> kPrinciples = {{
    {u"переменного перепада", &Make<CAltFall>, &TakeAltFall},
    {u"постоянного перепада", &Make<CFlowMeterRotameter>, &TakeRotameter},
    {u"вихревой", &Make<CFlowMeterVortex>, &TakeCommon},
    {u"кориолисовый", &Make<CCoriolis>, &TakeCommon},
    {u"вихреакустический", &Make<CFlowMeterVortexAcoustic>, &TakeCommon},
    {u"ультразвуковой", &Make<CFlowMeterUltrasonic>, &TakeCommon},
    {u"электромагнитный", &Make<CFlowMeterElectroMagnetic>, &TakeCommon},
}};

} // namespace

const FlowPrinciple* FindPrinciple(const QString& method) {
    for (const auto& p : kPrinciples)
        if (method == QStringView(p.Method))
            return &p;
    return nullptr;
}

std::unique_ptr<CFlowMeter> CreatePrinciple(const QString& method, CFlowBase& catalogue) {
    const FlowPrinciple* p = FindPrinciple(method);
    return p ? p->Create(catalogue) : nullptr;
}
