// Stand-in until the shared candidate collection lands: the aggressivity DNs alone, which is
// what the connections that select no flange or thread collect.
#include "flow/FlowPrinciples.h"

namespace {
std::vector<std::int32_t> PendingDNs(const CFlowMeter& m) {
    std::vector<std::int32_t> dns;
    for (const auto& r : m.Rows.Aggressivities)
        if ((m.Input.Aggressivity == QStringLiteral("нейтральная") && r.NonAggressive) ||
            (m.Input.Aggressivity == QStringLiteral("слабоагрессивная") && r.WeakAggressive) ||
            (m.Input.Aggressivity == QStringLiteral("агрессивная") && r.Aggressive))
            dns.push_back(r.MeterDN);
    return dns;
}
} // namespace

void CAltFall::CollectCandidates(std::vector<std::int32_t>& list) { list = PendingDNs(*this); }
void CFlowMeterRotameter::CollectCandidates(std::vector<std::int32_t>& list) {
    list = PendingDNs(*this);
}
void CCoriolis::CollectCandidates(std::vector<SCCoriolis>& list) {
    for (std::int32_t dn : PendingDNs(*this))
        list.emplace_back().DN = dn;
}
