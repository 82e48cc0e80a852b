/*
 * Feeds an XML file from a ByteSource to expat in 64 KiB blocks and hands each element's start,
 * end and text to an XmlHandler, with the prefix cut from every name. The first call to more()
 * reads a block and looks at its XML declaration. If the declared encoding is one expat does not
 * read itself, that block is replayed ahead of the rest through a PrefixedSource, and the whole
 * stream is recoded to UTF-8 through a RecodingSource. Entity declarations stop the parser through
 * XmlSafety, so such a file fails like XML that is not well formed.
 */
#include "cli/input/XmlFileParser.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "cli/diag/BatchError.h"
#include "cli/diag/Messages.h"
#include "cli/input/XmlSafety.h"
#include "cli/io/ByteSource.h"
#include "cli/io/PrefixedSource.h"
#include "cli/text/RecodingSource.h"

namespace lanchou::cli {
namespace {

// Names without their prefix: ss:Data and Data are one.
std::string_view Local(const char* name) {
    // Cuts at the last colon, so "ss:Data" gives "Data" and "Data" stays as it is.
    const char* sep = std::strrchr(name, ':');
    return sep ? std::string_view(sep + 1) : std::string_view(name);
}

// The encoding named in the XML declaration at the very start, or "".
std::string DeclaredEncoding(std::string_view head) {
    // Only a declaration at byte 0 counts, and the search is held to the text before "?>", so an
    // "encoding" further into the document is never taken.
    if (!head.starts_with("<?xml")) return {};
    head = head.substr(0, head.find("?>"));
    const std::size_t at = head.find("encoding");
    if (at == std::string_view::npos) return {};
    // 8 is the length of "encoding". For encoding = 'GBK' the blanks and the '=' are skipped, then
    // the text up to the next quote of the same kind gives GBK.
    std::size_t i = at + 8;
    auto blanks = [&] {
        while (i < head.size() &&
               (head[i] == ' ' || head[i] == '\t' || head[i] == '\r' || head[i] == '\n'))
            ++i;
    };
    blanks();
    if (i >= head.size() || head[i] != '=') return {};
    ++i;
    blanks();
    if (i >= head.size() || (head[i] != '"' && head[i] != '\'')) return {};
    const std::size_t end = head.find(head[i], i + 1);
    if (end == std::string_view::npos) return {};
    return std::string(head.substr(i + 1, end - i - 1));
}

// What expat reads itself.
bool ExpatKnows(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    // No declared encoding counts as known, since expat then goes by the byte-order mark or its
    // UTF-8 default.
    return name.empty() || name == "utf-8" || name == "utf-16" || name == "iso-8859-1" ||
           name == "us-ascii";
}

}  // namespace

XmlFileParser::XmlFileParser(ByteSource& source, XmlHandler& handler, std::string name,
                             unsigned long long size)
    : source_(source),
      input_(&source),
      handler_(handler),
      name_(std::move(name)),
      block_(64 * 1024),
      size_(size) {
    // No encoding forced: expat reads the byte-order mark and the declaration
    // (chooseInput steps in for encodings it does not know).
    // Namespaces are not resolved, which spares joining every name to its own.
    parser_ = XML_ParserCreate(nullptr);
    // The callbacks get this object back as `self`, and XmlSafety::protect expects it to be set
    // first.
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

void XmlFileParser::chooseInput(std::size_t got) {
    const std::string encoding = DeclaredEncoding(std::string_view(block_.data(), got));
    if (ExpatKnows(encoding)) return;
    // The block already taken from source_ is kept and replayed by the PrefixedSource before the
    // rest, so no byte of the file is lost when the recoder takes over.
    prefixLength_ = got;
    prefixed_ = std::make_unique<PrefixedSource>(std::string(block_.data(), got), source_);
    try {
        recoded_ = std::make_unique<RecodingSource>(*prefixed_, encoding, name_);
    } catch (const BatchError&) {
        throw BatchError(Format(Tr("%s: the file is declared in the encoding \u201C%s\u201D, "
                                   "which this system does not know"),
                                name_.c_str(), encoding.substr(0, 40).c_str()));
    }
    input_ = recoded_.get();
    // expat must be told this before its first parse; from here on it reads UTF-8 whatever the
    // declaration says.
    XML_SetEncoding(parser_, "UTF-8");
}

bool XmlFileParser::more() {
    if (finished_) return false;
    std::size_t got = input_->read(block_.data(), block_.size());
    if (!started_) {
        started_ = true;
        chooseInput(got);
        // The raw block is dropped and the first block is read again, this time recoded.
        if (recoded_) got = input_->read(block_.data(), block_.size());
    }
    // Progress in the file's own bytes, also when they are recoded.
    done_ = prefixed_ ? prefixLength_ + prefixed_->restBytes() : done_ + got;
    finished_ = got == 0;
    // With got 0 the parse is final, so expat checks that the document ended complete; a refused
    // entity declaration also fails here, as XML_ERROR_ABORTED.
    if (XML_Parse(parser_, block_.data(), static_cast<int>(got), finished_) == XML_STATUS_ERROR) {
        throw BatchError(Format(Tr("%s:%lu: not well-formed XML: %s"), name_.c_str(),
                                XmlSafety::line(parser_), XmlSafety::why(parser_).c_str()));
    }
    return !finished_;
}

}  // namespace lanchou::cli
