#include "cli/input/XmlFileParser.h"

#include <cstring>

#include "cli/diag/BatchError.h"
#include "cli/diag/Messages.h"
#include "cli/input/XmlSafety.h"
#include "cli/io/ByteSource.h"

namespace lanchou::cli {
namespace {

// Names without their prefix: ss:Data and Data are one.
std::string_view Local(const char* name) {
    const char* sep = std::strrchr(name, ':');
    return sep ? std::string_view(sep + 1) : std::string_view(name);
}

}  // namespace

XmlFileParser::XmlFileParser(ByteSource& source, XmlHandler& handler, std::string name,
                             unsigned long long size)
    : source_(source), handler_(handler), name_(std::move(name)), block_(64 * 1024), size_(size) {
    // No encoding forced: expat reads the byte-order mark and the declaration.
    // Namespaces are not resolved, which spares joining every name to its own.
    parser_ = XML_ParserCreate(nullptr);
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, &XmlFileParser::onStart, &XmlFileParser::onEnd);
    XML_SetCharacterDataHandler(parser_, &XmlFileParser::onText);
    XmlSafety::protect(parser_, &XmlFileParser::onEntity);
}

XmlFileParser::~XmlFileParser() { XML_ParserFree(parser_); }

void XmlFileParser::onStart(void* self, const XML_Char* name, const XML_Char** attributes) {
    static_cast<XmlFileParser*>(self)->handler_.start(Local(name), attributes);
}
void XmlFileParser::onEnd(void* self, const XML_Char* name) {
    static_cast<XmlFileParser*>(self)->handler_.end(Local(name));
}
void XmlFileParser::onText(void* self, const XML_Char* text, int length) {
    static_cast<XmlFileParser*>(self)->handler_.text(
        std::string_view(text, static_cast<std::size_t>(length)));
}
void XmlFileParser::onEntity(void* self, const XML_Char*, int, const XML_Char*, int,
                             const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
    XmlSafety::stop(static_cast<XmlFileParser*>(self)->parser_);
}

bool XmlFileParser::more() {
    if (finished_) return false;
    const std::size_t got = source_.read(block_.data(), block_.size());
    done_ += got;
    finished_ = got == 0;
    if (XML_Parse(parser_, block_.data(), static_cast<int>(got), finished_) == XML_STATUS_ERROR) {
        throw BatchError(Format(Tr("%s:%lu: not well-formed XML: %s"), name_.c_str(),
                                XmlSafety::line(parser_), XmlSafety::why(parser_).c_str()));
    }
    return !finished_;
}

}  // namespace lanchou::cli
