/*
 * Writes the members into a new or truncated ZIP through libzip, each stored uncompressed from a
 * buffer over its text, which libzip reads only at zip_close; each failure goes to FUZZ_CHECK.
 */
#include "StoredZip.h"

#include <zip.h>

#include "FuzzCheck.h"

namespace lanchou::fuzz {

void StoredZip::write(const std::string& path, const std::vector<Member>& members) {
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    FUZZ_CHECK(z, "zip_open");
    for (const auto& [name, text] : members) {
        zip_source_t* src = zip_source_buffer(z, text.data(), text.size(), 0);
        const zip_int64_t i = zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE);
        FUZZ_CHECK(i >= 0, "zip_file_add");
        zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0);
    }
    FUZZ_CHECK(zip_close(z) == 0, "zip_close");
}

}  // namespace lanchou::fuzz
