/*
 * Keeps one process-wide cache of parsed parts, guarded by one mutex and tagged with a file
 * identity. Keep replaces whatever was kept, Take hands the parts over only for a matching
 * identity and empties the cache either way, and Forget just empties it.
 */
#include "platform/office/KeptParts.h"
#include "platform/office/OfficePackage.h"

#include <mutex>

namespace office::kept {

namespace {

struct Kept {
    std::vector<std::int64_t> identity;
    Parts parts;
    void Drop() {
        // Each dropped document leaves xml's registry, so a later document at the same address is
        // not taken for it.
        for (auto& [key, part] : parts)
            xml::Forget(*part.doc);
        parts.clear();
        identity.clear();
    }
};
std::mutex keptMutex;
Kept& Instance() {
    static Kept kept;
    return kept;
}

} // namespace

void Keep(std::vector<std::int64_t> identity, Parts parts) {
    std::lock_guard lock(keptMutex);
    Kept& kept = Instance();
    kept.Drop();
    kept.parts = std::move(parts);
    kept.identity = std::move(identity);
}

Parts Take(const std::vector<std::int64_t>& identity) {
    std::lock_guard lock(keptMutex);
    Kept& kept = Instance();
    Parts taken;
    // An empty identity never matches, so a package without one gets nothing.
    if (!identity.empty() && kept.identity == identity) {
        taken = std::move(kept.parts);
        // A moved-from map's contents are unspecified; clearing it keeps Drop from dereferencing
        // moved-out documents.
        kept.parts.clear();
    }
    kept.Drop();
    return taken;
}

void Forget() {
    std::lock_guard lock(keptMutex);
    Instance().Drop();
}

} // namespace office::kept
