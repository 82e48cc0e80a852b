/*
 * Reads a compiled gettext catalogue into a map from each original to its translation, both
 * pointing into one heap-held copy of the file. load reads the file in 64 KiB blocks and gives up
 * past kMaxBytes. parse checks the magic number, which also tells the byte order, the major
 * revision and every string's bounds before trusting an offset. Any failure yields an empty
 * catalogue, and find looks originals up without copying.
 */
#include "cli/diag/MoCatalogue.h"

#include <cstdint>
#include <fstream>

namespace lanchou::cli {
namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kSwappedMagic = 0xde120495;

}  // namespace

MoCatalogue MoCatalogue::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string bytes;
    char block[1 << 16];
    while (in.read(block, sizeof block) || in.gcount() > 0) {
        bytes.append(block, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > kMaxBytes) return {};
    }
    return parse(std::move(bytes));
}

MoCatalogue MoCatalogue::parse(std::string bytes) {
    MoCatalogue c;
    // The bytes go to the heap before any view is taken, so moving the MoCatalogue moves only the
    // pointer and the views stay valid.
    c.bytes_ = std::make_unique<const std::string>(std::move(bytes));
    const std::string& b = *c.bytes_;
    if (b.size() < 20 || b.size() > kMaxBytes) return {};
    bool swapped = false;
    auto word = [&](std::size_t at) -> std::uint32_t {
        const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
        return swapped ? std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 |
                             std::uint32_t(p[2]) << 8 | p[3]
                       : std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 |
                             std::uint32_t(p[1]) << 8 | p[0];
    };
    const std::uint32_t magic = word(0);
    if (magic == kSwappedMagic) {
        swapped = true;
    } else if (magic != kMagic) {
        return {};
    }
    if (word(4) >> 16 != 0) return {};  // a major revision this reader does not know
    const std::uint64_t count = word(8), originals = word(12), translations = word(16);
    // The header words are widened to 64 bits, so count * 8 cannot wrap. Each table of 8-byte
    // entries must lie inside the file.
    if (originals + count * 8 > b.size() || translations + count * 8 > b.size()) return {};
    // A string: length and offset, and its NUL within the file.
    auto string = [&](std::uint64_t entry, std::string_view& out) {
        const std::uint64_t length = word(std::size_t(entry)),
                            offset = word(std::size_t(entry + 4));
        // Requiring the NUL inside the file is also what lets translation.data() be returned as a
        // C string.
        if (offset + length >= b.size() || b[std::size_t(offset + length)] != '\0') return false;
        out = std::string_view(b.data() + offset, std::size_t(length));
        return true;
    };
    for (std::uint64_t i = 0; i < count; ++i) {
        std::string_view original, translation;
        if (!string(originals + 8 * i, original) || !string(translations + 8 * i, translation))
            return {};
        // The header (empty original) and plural or context entries are not looked up here.
        if (original.empty() || translation.empty()) continue;
        c.translations_.emplace(original, translation.data());
    }
    return c;
}

const char* MoCatalogue::find(std::string_view original) const {
    const auto it = translations_.find(original);
    return it == translations_.end() ? nullptr : it->second;
}

}  // namespace lanchou::cli
