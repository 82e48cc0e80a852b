/*
 * Translates English messages through the message catalogue and formats printf-style text into a
 * std::string, using a 512-byte stack buffer first and a second pass only for longer text.
 */
#include "cli/diag/Messages.h"

#include <cstdarg>
#include <cstdio>

#include "cli/diag/MessageCatalogue.h"

namespace lanchou::cli {

const char* Tr(const char* english) { return MessageCatalogue::translate(english); }

std::string Format(const char* format, ...) {
    char small[512];
    std::va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (n < 0) return format;
    if (static_cast<std::size_t>(n) < sizeof small) return std::string(small, std::size_t(n));
    std::string text(std::size_t(n) + 1, '\0');
    // The first vsnprintf consumed args, so the list is restarted; the extra byte holds the NUL,
    // which resize then drops.
    va_start(args, format);
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    text.resize(std::size_t(n));
    return text;
}

}  // namespace lanchou::cli
