#pragma once

#include <expat.h>

#include <string>
#include <string_view>
#include <vector>

typedef struct zip zip_t;
typedef struct zip_file zip_file_t;

namespace lanchou::cli {

// What a part's XML says, element by element. Names are local names, without
// their namespace.
class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    virtual void start(std::string_view name, const char** attributes) = 0;
    virtual void end(std::string_view name) = 0;
    virtual void text(std::string_view) {}

    // The value of the attribute with this local name, or nullptr.
    static const char* attribute(const char** attributes, std::string_view name);
};

// One XML part of a zip archive, parsed as a stream with expat so that a
// large worksheet takes no more memory than one block.
class ZipXmlPart {
public:
    // Throws BatchError naming `archiveName` when the part is missing.
    // Without `namespaces` names are matched by what follows their prefix,
    // which spares expat joining every name to its namespace.
    ZipXmlPart(zip_t* archive, const std::string& member, XmlHandler& handler,
               std::string archiveName, bool namespaces = true);
    ~ZipXmlPart();
    ZipXmlPart(const ZipXmlPart&) = delete;
    ZipXmlPart& operator=(const ZipXmlPart&) = delete;

    // Parses the next block; false once the part is done. Throws BatchError
    // for XML that is not well formed or a damaged archive.
    bool more();
    // Parses it all.
    void all() {
        while (more()) {
        }
    }
    // Share of the part's uncompressed bytes parsed so far, 0..1.
    double progress() const { return size_ ? double(done_) / double(size_) : 1.0; }

    static bool exists(zip_t* archive, const std::string& member);

    // Limits on what a part may inflate to: in all, and as a multiple of
    // its packed size once past a few MiB (real sheets pack 10 to 50 times).
    static constexpr unsigned long long kMaxInflated = 2ull << 30;
    static constexpr unsigned long long kMaxRatio = 256;
    static constexpr unsigned long long kRatioFreeBytes = 16ull << 20;

private:
    static void onStart(void* self, const XML_Char* name, const XML_Char** attributes);
    static void onEnd(void* self, const XML_Char* name);
    static void onText(void* self, const XML_Char* text, int length);
    static void onEntity(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                         const XML_Char*, const XML_Char*, const XML_Char*);

    zip_file_t* file_ = nullptr;
    XML_Parser parser_ = nullptr;
    XmlHandler& handler_;
    std::string member_;
    std::string archiveName_;
    std::vector<char> block_;
    unsigned long long size_ = 0;
    unsigned long long done_ = 0;
    unsigned long long compressed_ = 0;
    bool finished_ = false;
};

}  // namespace lanchou::cli
