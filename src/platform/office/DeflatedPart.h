#pragma once

#include <cstddef>
#include <ctime>
#include <functional>
#include <pugixml.hpp>
#include <string>
#include <vector>
#include <zip.h>
#include <zlib.h>

// Writing changed parts for a save, each deflated on a thread of its own.
namespace office {

// Runs work(0) … work(count - 1) on up to as many threads as the machine has cores.
void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& work);

// A changed part as the archive takes it: deflated as pugixml writes it, so that its text is
// never held whole, and copied by the archive as it copies a part from another archive.
class DeflatedPart : public pugi::xml_writer {
public:
    DeflatedPart();
    ~DeflatedPart() override;
    DeflatedPart(const DeflatedPart&) = delete;
    DeflatedPart& operator=(const DeflatedPart&) = delete;

    void write(const void* data, size_t size) override;
    // False when deflating failed.
    bool Finish();
    // The text's size before deflating. Past `cap` bytes the rest is only counted, not deflated:
    // such a part is never written.
    zip_uint64_t Size() const { return size_; }
    void Cap(zip_uint64_t cap) { cap_ = cap; }
    bool OverCap() const { return size_ > cap_; }

    // A source the archive reads the deflated bytes from; they stay with this object.
    zip_source_t* Source(zip_t* archive) { return zip_source_function(archive, &Callback, this); }

private:
    static zip_int64_t Callback(void* self, void* data, zip_uint64_t length,
                                zip_source_cmd_t command);
    void Deflate(const void* data, size_t size, int flush);

    static constexpr size_t kBlock = 64 << 10;
    z_stream z_{};
    bool ready_ = false; // z_ initialised
    bool failed_ = false;
    std::vector<std::string> deflated_;
    uLong crc_ = crc32(0, nullptr, 0);
    zip_uint64_t size_ = 0, deflatedSize_ = 0;
    zip_uint64_t cap_ = ~zip_uint64_t(0);
    size_t block_ = 0, offset_ = 0;
    zip_error_t zipError_{};
    time_t created_ = time(nullptr);
};

} // namespace office
