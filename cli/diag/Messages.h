#pragma once

#include <string>

namespace lanchou::cli {

// The batch tool speaks one language at a time: its messages are written in
// English and looked up in the message catalogue of the user's locale.
inline constexpr char kTextDomain[] = "lanchou-batch";

// The message in the user's language (the English text when there is none).
const char* Tr(const char* english);

// printf-style formatting into a string; catalogues may reorder the
// arguments with %1$s.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Marks a text for the catalogue where it is translated later.
#define LANCHOU_N_(text) text

}  // namespace lanchou::cli
