#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace lanchou::xls {

// An append-only byte buffer in fixed-size chunks: growing it never moves
// what is already written, which matters for sheets of millions of cells.
class ChunkedBuffer {
public:
    static constexpr std::size_t kChunkSize = 256 * 1024;

    void append(const char* data, std::size_t n) {
        while (n > 0) {
            if (chunks_.empty() || used_ == kChunkSize) {
                chunks_.push_back(std::make_unique_for_overwrite<char[]>(kChunkSize));
                used_ = 0;
            }
            const std::size_t take = std::min(n, kChunkSize - used_);
            std::memcpy(chunks_.back().get() + used_, data, take);
            used_ += take;
            data += take;
            n -= take;
        }
    }

    std::size_t size() const {
        return chunks_.empty() ? 0 : (chunks_.size() - 1) * kChunkSize + used_;
    }
    bool empty() const { return size() == 0; }
    void clear() {
        chunks_.clear();
        used_ = 0;
    }

    // Calls f(data, n) for each filled piece, in order.
    template <typename F>
    void forEachPiece(F&& f) const {
        for (std::size_t i = 0; i < chunks_.size(); ++i)
            f(chunks_[i].get(), i + 1 < chunks_.size() ? kChunkSize : used_);
    }

    std::string flatten() const {
        std::string out;
        out.reserve(size());
        forEachPiece([&](const char* p, std::size_t n) { out.append(p, n); });
        return out;
    }

private:
    std::vector<std::unique_ptr<char[]>> chunks_;
    std::size_t used_ = 0;
};

}  // namespace lanchou::xls
