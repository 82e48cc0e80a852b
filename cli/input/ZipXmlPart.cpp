/*
 * Streams one member of a zip archive through expat in 64 KiB blocks and passes its elements to an
 * XmlHandler by local name; XmlHandler::attribute looks up attributes the same way. The
 * constructor reads the member's sizes from the archive directory, opens the member and sets up a
 * UTF-8 parser, with namespaces resolved or not. Each more() then inflates one block and checks
 * the inflated total against an absolute cap and against a ratio to the packed size before expat
 * sees it. Entity declarations abort the parse through XmlSafety.
 */
#include "cli/input/ZipXmlPart.h"

#include <zip.h>

#include <cstring>

#include "cli/diag/BatchError.h"
#include "cli/diag/Messages.h"
#include "cli/input/ReadLimits.h"
#include "cli/input/XmlSafety.h"

namespace lanchou::cli {
namespace {

// expat gives "namespace\nlocal" for names in a namespace, and "prefix:local"
// when it does not resolve namespaces.
std::string_view Local(const char* name) {
    // From the end: the local part is short, a namespace before it long.
    const char* end = name + std::strlen(name);
    // Scanning back to a newline or a colon serves both name forms: "namespace\nrow" and "x:row"
    // both give "row".
    const char* local = end;
    while (local > name && local[-1] != '\n' && local[-1] != ':') --local;
    return std::string_view(local, std::size_t(end - local));
}

}  // namespace

const char* XmlHandler::attribute(const char** attributes, std::string_view name) {
    // expat's attribute array alternates name and value and ends with a null name; the first
    // attribute with that local name wins, whatever its prefix.
    for (const char** a = attributes; *a; a += 2) {
        if (Local(a[0]) == name) return a[1];
    }
    return nullptr;
}

bool ZipXmlPart::exists(zip_t* archive, const std::string& member) {
    return zip_name_locate(archive, member.c_str(), 0) >= 0;
}

ZipXmlPart::ZipXmlPart(zip_t* archive, const std::string& member, XmlHandler& handler,
                       std::string archiveName, bool namespaces)
    : handler_(handler), member_(member), archiveName_(std::move(archiveName)), block_(64 * 1024) {
    zip_stat_t st;
    zip_stat_init(&st);
    // Sizes the directory does not give stay 0, and a zero size_ makes progress() report 1.0.
    if (zip_stat(archive, member.c_str(), 0, &st) == 0) {
        if (st.valid & ZIP_STAT_SIZE) size_ = st.size;
        if (st.valid & ZIP_STAT_COMP_SIZE) compressed_ = st.comp_size;
    }
    file_ = zip_fopen(archive, member.c_str(), 0);
    if (file_ == nullptr) {
        throw BatchError(Format(Tr("%s: the workbook has no part %s, or it cannot be read: %s"),
                                archiveName_.c_str(), member.c_str(), zip_strerror(archive)));
    }
    // '\n' as the separator is what Local splits on; the part is always read as UTF-8.
    parser_ = namespaces ? XML_ParserCreateNS("UTF-8", '\n') : XML_ParserCreate("UTF-8");
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, &ZipXmlPart::onStart, &ZipXmlPart::onEnd);
    XML_SetCharacterDataHandler(parser_, &ZipXmlPart::onText);
    XmlSafety::protect(parser_, &ZipXmlPart::onEntity);
}

ZipXmlPart::~ZipXmlPart() {
    if (parser_) XML_ParserFree(parser_);
    if (file_) zip_fclose(file_);
}

void ZipXmlPart::onStart(void* self, const XML_Char* name, const XML_Char** attributes) {
    static_cast<ZipXmlPart*>(self)->handler_.start(Local(name), attributes);
}
void ZipXmlPart::onEnd(void* self, const XML_Char* name) {
    static_cast<ZipXmlPart*>(self)->handler_.end(Local(name));
}
void ZipXmlPart::onText(void* self, const XML_Char* text, int length) {
    static_cast<ZipXmlPart*>(self)->handler_.text(
        std::string_view(text, static_cast<std::size_t>(length)));
}

void ZipXmlPart::onEntity(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                          const XML_Char*, const XML_Char*, const XML_Char*) {
    XmlSafety::stop(static_cast<ZipXmlPart*>(self)->parser_);
}

bool ZipXmlPart::more() {
    if (finished_) return false;
    const zip_int64_t got = zip_fread(file_, block_.data(), block_.size());
    if (got < 0) {
        throw BatchError(Format(Tr("%s: the workbook is damaged (%s): %s"), archiveName_.c_str(),
                                member_.c_str(), zip_file_strerror(file_)));
    }
    // Counted before the checks, so a block that crosses a limit is never parsed.
    done_ += static_cast<unsigned long long>(got);
    finished_ = got == 0;
    // A zip bomb: what a part inflates to is counted as it comes, whatever
    // the archive's directory claims.
    if (done_ > kMaxInflated) {
        throw BatchError(Format(Tr("%s: the part %s inflates to more than %llu MiB; the file is "
                                   "damaged or made to exhaust memory"),
                                archiveName_.c_str(), member_.c_str(), kMaxInflated >> 20));
    }
    // For a part packed to 1 MiB, this check applies once past 16 MiB and throws when done_ / 256
    // exceeds 1 MiB, that is after about 256 MiB inflated.
    if (done_ > kRatioFreeBytes && done_ / kMaxRatio > compressed_) {
        throw BatchError(Format(Tr("%s: the part %s inflates to more than %llu times its packed "
                                   "size; the file is damaged or made to exhaust memory"),
                                archiveName_.c_str(), member_.c_str(), kMaxRatio));
    }
    // The final call with no bytes lets expat check that the part ended complete; a refused entity
    // declaration also fails here.
    if (XML_Parse(parser_, block_.data(), static_cast<int>(got), finished_) == XML_STATUS_ERROR) {
        throw BatchError(Format(Tr("%s: the workbook is damaged (%s, line %lu): %s"),
                                archiveName_.c_str(), member_.c_str(), XmlSafety::line(parser_),
                                XmlSafety::why(parser_).c_str()));
    }
    return !finished_;
}

}  // namespace lanchou::cli
