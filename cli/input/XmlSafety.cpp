#include "cli/input/XmlSafety.h"

#include "cli/diag/Messages.h"

namespace lanchou::cli {

void XmlSafety::protect(XML_Parser parser, XML_EntityDeclHandler refuse) {
    XML_SetEntityDeclHandler(parser, refuse);
    // Expat 2.4 and later guard against amplification by default; where the
    // header shows the calls, the guard is tightened.
#if defined(XML_DTD) && \
    (XML_MAJOR_VERSION > 2 || (XML_MAJOR_VERSION == 2 && XML_MINOR_VERSION >= 4))
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser, 20.0f);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(parser, 1024 * 1024);
#endif
}

void XmlSafety::stop(XML_Parser parser) { XML_StopParser(parser, XML_FALSE); }

// Expat 2.9 added 64-bit positions and deprecates the old calls.
unsigned long XmlSafety::line(XML_Parser parser) {
#if XML_MAJOR_VERSION > 2 || (XML_MAJOR_VERSION == 2 && XML_MINOR_VERSION >= 9)
    return static_cast<unsigned long>(XML_GetCurrentLineNumber64(parser));
#else
    return static_cast<unsigned long>(XML_GetCurrentLineNumber(parser));
#endif
}

std::string XmlSafety::why(XML_Parser parser) {
    const XML_Error code = XML_GetErrorCode(parser);
    // Only the entity refusal aborts a parser.
    if (code == XML_ERROR_ABORTED) return Tr("it declares XML entities, which are not expanded");
    return XML_ErrorString(code);
}

}  // namespace lanchou::cli
