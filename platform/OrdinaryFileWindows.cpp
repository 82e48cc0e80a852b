/*
 * Checks a UTF-8 path on Windows by converting it to UTF-16 and reading the file's attributes.
 */
#include <windows.h>

#include <string>

#include "platform/OrdinaryFile.h"

namespace lanchou {

bool isOrdinaryFile(const std::string& path) {
    if (path.empty()) return false;
    // Called with no buffer, it only counts the wide characters the path needs.
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    // A failed conversion means the path counts as no ordinary file.
    if (length <= 0) return false;
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(),
                        length);
    // A missing or unreachable path gives INVALID_FILE_ATTRIBUTES.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    // Any one of the three flags is enough to rule the file out.
    return (attributes &
            (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
}

}  // namespace lanchou
