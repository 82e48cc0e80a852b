#pragma once

#include <string>

namespace lanchou::cli {

// Sets the program's messages up in the user's language: Chinese under a zh
// locale, English otherwise, from the gettext catalogue beside the program
// (build tree: locale/, installed: ../share/locale/). Where the C library
// cannot translate (a zh locale that is not generated), the catalogue is read
// by the program itself.
class MessageCatalogue {
public:
    // Follows LC_ALL, LC_MESSAGES and LANG. A zh locale that the system has
    // not generated still gets Chinese messages.
    static void setUp();
    // Uses the catalogue folder given (tests) with the language given
    // ("zh_CN", or "C" for English).
    static void use(const std::string& folder, const std::string& language);
    // The folder holding <language>/LC_MESSAGES/lanchou-batch.mo.
    static std::string folder();
    // True while messages are in Chinese.
    static bool chinese();
    // `english` in the language set up (for Tr).
    static const char* translate(const char* english);
};

}  // namespace lanchou::cli
