#pragma once

#include <QString>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

// Candidate DN records of the measuring principles: one record per DN the connection allows.
// Collection sets only the DN; a field no later step sets stays 0, which fails the flow tests.
// Flows are in the requirement's units unless a field says otherwise.

struct SCVortex {
    std::int32_t DN = 0;
    float InnerDiameter = 0; // mm
    std::int32_t Reynolds = 0;
    float MinSpeed = 0; // m/s
    float MaxSpeed = 0;
    float MinFlow = 0;
    float MaxFlow = 0;
    float PressureLoss = 0;       // kPa, at the scale maximum
    float CavitationPressure = 0; // kPa
};

// Ultrasonic and electromagnetic candidates.
struct SCUltrasonic {
    std::int32_t DN = 0;
    float MinSpeed = 0;
    float MaxSpeed = 0;
    float MinFlow = 0;
    float MaxFlow = 0;
    float PressureLoss = 0;
};

struct SCVortexAcousticRange {
    std::int32_t DN = 0;
    float MinFlow = 0;
    float MaxFlow = 0;
    float PressureLoss = 0;
};

struct SCVortexAcousticSpeed {
    std::int32_t DN = 0;
    std::int32_t InnerDiameter = 0;
    float MinSpeed = 0;
    float MaxSpeed = 0;
    float MinFlow = 0;
    float MaxFlow = 0;
    float PressureLoss = 0;
    float CavitationPressure = 0;
    // The speed the liquid's viscosity asks for (m/s); kept, no step of the choice reads it.
    float ViscositySpeed = 0;
};

struct SCCoriolis {
    std::int32_t DN = 0;
    float MinFlow = 0; // the catalogue's units
    float MaxFlow = 0;
    QString Units;
    float ConvertedMinFlow = 0; // the requirement's units
    float ConvertedMaxFlow = 0;
    float PressureLoss = 0;
    QString Note; // created empty, read by no step
};

namespace flow {

// A model's rows grouped by MeterDN, each group in list order: candidates find the rows of
// their DN without walking every row. Holds pointers into the list, which must outlive it
// unchanged.
template <class Row> class RowsByDN {
public:
    explicit RowsByDN(const std::vector<Row>& rows) {
        for (const Row& r : rows)
            groups_[r.MeterDN].push_back(&r);
    }
    std::span<const Row* const> operator()(std::int32_t dn) const {
        const auto at = groups_.find(dn);
        if (at == groups_.end())
            return {};
        return at->second;
    }
    // The first row of the DN, null without one.
    const Row* First(std::int32_t dn) const {
        const auto rows = (*this)(dn);
        return rows.empty() ? nullptr : rows.front();
    }

private:
    std::unordered_map<std::int32_t, std::vector<const Row*>> groups_;
};

} // namespace flow
