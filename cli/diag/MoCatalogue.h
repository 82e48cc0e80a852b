#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lanchou::cli {

// A compiled gettext catalogue (.mo) read by the program itself, for when
// the C library will not translate: a zh locale that the system has not
// generated leaves only C.UTF-8, and newer glibc ignores LANGUAGE under it
// as under C.
class MoCatalogue {
public:
    static constexpr std::size_t kMaxBytes = 16u << 20;

    // Empty when the file is missing, too large or not a well-formed catalogue.
    static MoCatalogue load(const std::string& path);
    // A catalogue from a file's bytes; empty when they are not well formed.
    static MoCatalogue parse(std::string bytes);

    MoCatalogue() = default;
    MoCatalogue(MoCatalogue&&) = default;
    MoCatalogue& operator=(MoCatalogue&&) = default;

    bool empty() const { return translations_.empty(); }
    // The translation of `original`, or nullptr when it has none.
    const char* find(std::string_view original) const;

private:
    std::unique_ptr<const std::string> bytes_;  // fixed in memory: the table points into it
    std::unordered_map<std::string_view, const char*> translations_;  // into bytes_
};

}  // namespace lanchou::cli
