/*
 * Compresses a part's bytes in memory as they are written, then hands them to libzip as a source.
 * write feeds zlib and keeps the CRC and plain size, Finish ends the raw deflate stream, and
 * Callback then serves the stored blocks and their sizes to libzip. Finish has to run before
 * libzip reads the source, since only then are the last deflated bytes and the final sizes in
 * place. ParallelFor is a separate helper that spreads indexed work over threads.
 */
#include "platform/office/DeflatedPart.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <future>
#include <system_error>
#include <thread>

namespace office {

void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& work) {
    // Each thread takes the next index from the shared counter until it passes count, so every
    // index runs exactly once whatever the number of threads.
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i; (i = next++) < count;)
            work(i);
    };
    // hardware_concurrency may report 0, hence the floor of 1. A count of 3 on 8 cores gives 3
    // threads (2 helpers plus the caller), while a count of 0 gives no helpers and a loop that
    // ends at once.
    const std::size_t threads =
        std::min<std::size_t>(count, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::future<void>> helpers;
    try {
        for (std::size_t t = 1; t < threads; ++t)
            helpers.push_back(std::async(std::launch::async, worker));
    } catch (const std::system_error&) {
        // No more threads to be had: those running and this one share the work.
    }
    // The calling thread works too, then waits for each helper in turn; get rethrows an exception
    // that work threw on a helper thread.
    worker();
    for (auto& helper : helpers)
        helper.get();
}

// zlib's fastest level: markup still shrinks to a sixth, and a large sheet deflates in a third of
// the usual level 6's time for a fifth more bytes. Raw deflate, as in zips.
DeflatedPart::DeflatedPart()
    : ready_(deflateInit2(&z_, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK) {}

DeflatedPart::~DeflatedPart() {
    if (ready_)
        deflateEnd(&z_);
    zip_error_fini(&zipError_);
}

void DeflatedPart::write(const void* data, size_t size) {
    // The plain size counts every byte written, even those that OverCap keeps from being
    // checksummed and compressed.
    size_ += size;
    if (OverCap())
        return;
    crc_ = crc32_z(crc_, static_cast<const Bytef*>(data), size);
    Deflate(data, size, Z_NO_FLUSH);
}

bool DeflatedPart::Finish() {
    // A second Finish finds the stream not ready and marks failure, so it returns false.
    Deflate(nullptr, 0, Z_FINISH);
    if (ready_) {
        deflateEnd(&z_);
        ready_ = false;
    }
    return !failed_;
}

zip_int64_t DeflatedPart::Callback(void* self, void* data, zip_uint64_t length,
                                   zip_source_cmd_t command) {
    auto& part = *static_cast<DeflatedPart*>(self);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        // Reading restarts at the first block on every open, so libzip can read the data more than
        // once.
        part.block_ = 0;
        part.offset_ = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        zip_uint64_t done = 0;
        auto* out = static_cast<char*>(data);
        while (done < length && part.block_ < part.deflated_.size()) {
            const std::string& bytes = part.deflated_[part.block_];
            // Copies as much of the current block as fits. One read may span several blocks, and a
            // read returns 0 once all blocks are served.
            const size_t n = std::min<size_t>(length - done, bytes.size() - part.offset_);
            std::memcpy(out + done, bytes.data() + part.offset_, n);
            done += n;
            part.offset_ += n;
            if (part.offset_ == bytes.size()) {
                ++part.block_;
                part.offset_ = 0;
            }
        }
        return zip_int64_t(done);
    }
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_STAT: {
        // ZIP_SOURCE_GET_ARGS yields null, with the error set, when the buffer is too small for a
        // zip_stat_t.
        auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &part.zipError_);
        if (!st)
            return -1;
        zip_stat_init(st);
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC |
                    ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_MTIME;
        // size and crc describe the plain bytes as write received them, and comp_size describes
        // the deflated bytes.
        st->size = part.size_;
        st->comp_size = part.deflatedSize_;
        st->comp_method = ZIP_CM_DEFLATE;
        st->encryption_method = ZIP_EM_NONE;
        st->crc = zip_uint32_t(part.crc_);
        st->mtime = part.created_;
        return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&part.zipError_, data, length);
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
    default:
        zip_error_set(&part.zipError_, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

void DeflatedPart::Deflate(const void* data, size_t size, int flush) {
    if (!ready_) {
        failed_ = true;
        return;
    }
    z_.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    z_.avail_in = uInt(size);
    int result = Z_OK;
    do {
        // A new block is started only when the last one is full, so the output fills blocks end to
        // end.
        if (deflated_.empty() || deflated_.back().size() == deflated_.back().capacity()) {
            deflated_.emplace_back();
            deflated_.back().reserve(kBlock);
        }
        std::string& block = deflated_.back();
        const size_t used = block.size();
        // The string is grown to its capacity so zlib can write into the spare room, then cut back
        // to what zlib actually wrote.
        block.resize(block.capacity());
        z_.next_out = reinterpret_cast<Bytef*>(block.data() + used);
        z_.avail_out = uInt(block.size() - used);
        result = deflate(&z_, flush);
        block.resize(block.size() - z_.avail_out);
        deflatedSize_ += block.size() - used;
        // Only Z_STREAM_ERROR counts as failure. The loop repeats while input remains, or when
        // finishing, until zlib reports the end of the stream.
        if (result == Z_STREAM_ERROR) {
            failed_ = true;
            return;
        }
    } while (z_.avail_in > 0 || (flush == Z_FINISH && result != Z_STREAM_END));
}

} // namespace office
