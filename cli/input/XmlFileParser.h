#pragma once

#include <expat.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/input/ZipXmlPart.h"

namespace lanchou::cli {

class ByteSource;
class PrefixedSource;
class RecodingSource;

// An XML file parsed as a stream with expat, a block at a time, under the
// same guards as the parts of a workbook (XmlSafety). A file declared in an
// encoding expat does not know (GBK, as Chinese web systems write) is recoded
// to UTF-8 on the way.
class XmlFileParser {
public:
    // `size` is the file's length for progress, 0 when unknown.
    XmlFileParser(ByteSource& source, XmlHandler& handler, std::string name,
                  unsigned long long size = 0);
    ~XmlFileParser();
    XmlFileParser(const XmlFileParser&) = delete;
    XmlFileParser& operator=(const XmlFileParser&) = delete;

    // Parses the next block; false once the file is done. Throws BatchError
    // for XML that is not well formed.
    bool more();
    double progress() const { return size_ ? double(done_) / double(size_) : -1.0; }

private:
    // Before the first block: the source to parse, recoded if need be.
    void chooseInput(std::size_t got);

    static void onStart(void* self, const XML_Char* name, const XML_Char** attributes);
    static void onEnd(void* self, const XML_Char* name);
    static void onText(void* self, const XML_Char* text, int length);
    static void onEntity(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                         const XML_Char*, const XML_Char*, const XML_Char*);

    ByteSource& source_;
    ByteSource* input_;
    std::unique_ptr<PrefixedSource> prefixed_;
    std::unique_ptr<RecodingSource> recoded_;
    XmlHandler& handler_;
    std::string name_;
    XML_Parser parser_ = nullptr;
    std::vector<char> block_;
    unsigned long long size_ = 0;
    unsigned long long done_ = 0;
    bool finished_ = false;
    bool started_ = false;
    std::size_t prefixLength_ = 0;  // the first block, when recoded
};

}  // namespace lanchou::cli
