#pragma once

#include <expat.h>

#include <string>

namespace lanchou::cli {

// What every expat parser of the batch tool is set up with: entity
// declarations are refused (a few lines of DTD can expand to gigabytes) and
// expat's own guard against amplification stays on with a tight ratio.
class XmlSafety {
public:
    // Call after XML_SetUserData: the refusal stops `parser` through
    // stop(), which the owner's entity handler calls.
    static void protect(XML_Parser parser, XML_EntityDeclHandler refuse);
    // For an entity handler: stops the parser.
    static void stop(XML_Parser parser);
    // Why parsing failed, in the user's language.
    static std::string why(XML_Parser parser);
    // The line the parser has reached.
    static unsigned long line(XML_Parser parser);
};

}  // namespace lanchou::cli
