#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lanchou::xls {

// Reads streams out of a compound file (versions 3 and 4), held whole in
// memory, without trusting a single number in it: every sector number is
// checked against the file, every chain for loops and for holding the
// stream's size, and streams under the cutoff come out of the mini stream
// through the mini FAT with the same checks. Throws ReadError.
class CompoundFileReader {
public:
    static bool looksLikeOne(std::string_view file);

    // `file` must outlive the reader. Throws ReadError (NotCompoundFile or
    // Damaged) for a header, FAT or directory that cannot be followed.
    explicit CompoundFileReader(std::string_view file);

    // The bytes of the stream of that name in the root storage (ASCII names,
    // compared without case), or nothing when there is none.
    std::optional<std::string> stream(std::string_view name) const;

private:
    struct Entry {
        std::string name;  // UTF-16 folded to ASCII, upper case; others '?'
        std::uint8_t type;
        std::uint32_t start;
        std::uint64_t size;
    };

    std::string_view sectorAt(std::uint32_t n) const;
    std::uint32_t fatNext(std::uint32_t n) const;
    // The bytes of a regular chain: `size` of them, or all the chain holds
    // when size is nothing.
    std::string regularChain(std::uint32_t start, std::optional<std::uint64_t> size) const;
    std::string miniChain(std::uint32_t start, std::uint64_t size) const;

    std::string_view file_;
    std::size_t sectorSize_ = 512;
    std::size_t sectors_ = 0;
    std::uint32_t miniCutoff_ = 4096;
    std::vector<std::uint32_t> fat_;
    std::vector<Entry> entries_;
    // Read when a short stream is first asked for.
    mutable std::string miniStream_;
    mutable std::vector<std::uint32_t> miniFat_;
};

}  // namespace lanchou::xls
