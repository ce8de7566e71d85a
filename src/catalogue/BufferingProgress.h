#pragma once

#include <cstdint>

namespace catalogue {

// done against total as a bar position: within 0…100 whatever the figures, computed in 64 bits;
// a total of 0 or less gives 100 once something was done, else 0.
int Percent(std::int64_t done, std::int64_t total);

// What a buffering run shows while it works; the buffering dialog implements it. Every caller
// accepts none (a null pointer), which shows nothing and counts the same.
class BufferingProgress {
public:
    virtual ~BufferingProgress() = default;

    // Rows read into the data buffer, as a percent of the rows counted; after every row.
    virtual void ShowRows(int percent) = 0;
    // The bytes the data buffer holds, once it is loaded.
    virtual void ShowBytes(std::int32_t bytes) = 0;
    // Model objects placed, as a percent of ObjectsTotal; after every object.
    virtual void ShowObjects(int percent) = 0;

    // Model objects placed so far in this run and to place in all; stepped by the catalogue.
    std::int32_t ObjectsDone = 0;
    std::int32_t ObjectsTotal = 0;
};

} // namespace catalogue
