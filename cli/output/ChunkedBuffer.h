#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/HugePages.h"

namespace lanchou::cli {

// An append-only byte buffer in chunks: growing it never moves what is
// already written, which matters for sheets of millions of cells. Chunks
// start small (a 57-cell sheet needs one of 4 KB) and double up to 64 KB,
// then are 2 MB: aligned huge pages on Linux, so filling a large sheet takes
// one page fault per 2 MB instead of one per 4 KB.
class ChunkedBuffer {
public:
    static constexpr std::size_t kFirstChunk = 4 * 1024;
    static constexpr std::size_t kMaxChunk = 2 * 1024 * 1024;
    static constexpr std::size_t kSmallLimit = 64 * 1024;

    void append(const char* data, std::size_t n) {
        while (n > 0) {
            if (chunks_.empty() || used_ == chunks_.back().capacity) grow(0);
            Chunk& c = chunks_.back();
            const std::size_t take = std::min(n, c.capacity - used_);
            std::memcpy(c.bytes.get() + used_, data, take);
            used_ += take;
            data += take;
            n -= take;
        }
    }

    // The same for a few bytes of a size known when compiling.
    template <std::size_t N>
    void appendFixed(const char* data) {
        if (!chunks_.empty() && chunks_.back().capacity - used_ >= N) {
            std::memcpy(chunks_.back().bytes.get() + used_, data, N);
            used_ += N;
        } else {
            append(data, N);
        }
    }

    // Appends in one piece and returns where the bytes now are; the view
    // stays valid for the buffer's life.
    std::string_view store(std::string_view bytes) {
        if (chunks_.empty() || chunks_.back().capacity - used_ < bytes.size()) grow(bytes.size());
        char* at = chunks_.back().bytes.get() + used_;
        std::memcpy(at, bytes.data(), bytes.size());
        used_ += bytes.size();
        return {at, bytes.size()};
    }

    std::size_t size() const { return full_ + used_; }
    bool empty() const { return size() == 0; }
    void clear() {
        chunks_.clear();
        used_ = 0;
        full_ = 0;
    }

    // Calls f(data, n) for each filled piece, in order.
    template <typename F>
    void forEachPiece(F&& f) const {
        for (std::size_t i = 0; i < chunks_.size(); ++i)
            f(chunks_[i].bytes.get(), i + 1 < chunks_.size() ? chunks_[i].filled : used_);
    }

    std::string flatten() const {
        std::string out;
        out.reserve(size());
        forEachPiece([&](const char* p, std::size_t n) { out.append(p, n); });
        return out;
    }

private:
    struct FreeChunk {
        void operator()(char* p) const { std::free(p); }
    };
    struct Chunk {
        std::unique_ptr<char[], FreeChunk> bytes;
        std::size_t capacity;
        std::size_t filled;  // set when the next chunk starts
    };

    void grow(std::size_t atLeast) {
        if (!chunks_.empty()) {
            chunks_.back().filled = used_;
            full_ += used_;
        }
        // Past kSmallLimit the buffer is clearly a large one: go straight to
        // huge-page chunks rather than faulting in a megabyte of small pages.
        std::size_t capacity = std::clamp(full_, kFirstChunk, kMaxChunk);
        if (full_ >= kSmallLimit) capacity = kMaxChunk;
        capacity = std::max(atLeast, capacity);
        char* bytes = nullptr;
        if (capacity == kMaxChunk) {
            bytes = static_cast<char*>(std::aligned_alloc(kMaxChunk, kMaxChunk));
            if (bytes) platform::adviseHugePages(bytes, kMaxChunk);
        } else {
            bytes = static_cast<char*>(std::malloc(capacity));
        }
        if (!bytes) throw std::bad_alloc();
        chunks_.push_back({std::unique_ptr<char[], FreeChunk>(bytes), capacity, 0});
        used_ = 0;
    }

    std::vector<Chunk> chunks_;
    std::size_t used_ = 0;  // in the last chunk
    std::size_t full_ = 0;  // in all chunks before it
};

}  // namespace lanchou::cli
