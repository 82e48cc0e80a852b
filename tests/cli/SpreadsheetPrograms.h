#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace lanchou::cli::testing {

// LibreOffice, where it is installed: tests that need it skip without it.
inline std::string FindSoffice() {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/opt/libreoffice/program"}) {
        const std::filesystem::path p = std::filesystem::path(dir) / "soffice";
        if (std::filesystem::exists(p)) return p.string();
    }
    return {};
}

// Converts `file` in `dir` with LibreOffice (e.g. to "xlsx" or to
// "csv:Text - txt - csv (StarCalc):44,34,76" for UTF-8 CSV); LibreOffice gets
// the folder as its home; `inFilter` says how to read the input (for CSV
// "CSV:44,34,76,1": comma, double quote, UTF-8). True when it worked.
inline bool SofficeConvert(const std::string& soffice, const std::filesystem::path& dir,
                           const std::string& file, const std::string& to,
                           const std::string& inFilter = "") {
    const std::string d = dir.string();
    const std::string filter = inFilter.empty() ? "" : "--infilter='" + inFilter + "' ";
    const std::string cmd = "cd '" + d + "' && HOME='" + d + "' '" + soffice + "' --headless " +
                            filter + "--convert-to '" + to + "' --outdir '" + d + "' '" + file +
                            "' >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// Standard output of a command.
inline std::string Capture(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

}  // namespace lanchou::cli::testing
