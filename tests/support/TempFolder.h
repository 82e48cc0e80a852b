#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A fresh folder under the system temp folder, removed with its contents.
class TempFolder {
public:
    TempFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "lanchou-xls-XXXXXX").string();
        path_ = ::mkdtemp(tmpl.data());
    }
    ~TempFolder() {
        makeWritable();
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

    // Makes the folder refuse new entries. chmod is enough for ordinary users;
    // root ignores it, so there the immutable attribute is tried as well.
    // False when neither works on this system.
    bool makeReadOnly() {
        ::chmod(path_.c_str(), 0555);
        if (!canCreate() && ::geteuid() != 0) return true;
        immutable_ = std::system(("chattr +i '" + path_.string() + "' 2>/dev/null").c_str()) == 0;
        return !canCreate();
    }
    void makeWritable() {
        if (immutable_) std::system(("chattr -i '" + path_.string() + "' 2>/dev/null").c_str());
        immutable_ = false;
        ::chmod(path_.c_str(), 0755);
    }

    static std::string readAll(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void writeAll(const std::string& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }

private:
    bool canCreate() const {
        const std::string probe = (path_ / ".probe").string();
        std::ofstream out(probe);
        const bool ok = bool(out);
        out.close();
        std::error_code ec;
        std::filesystem::remove(probe, ec);
        return ok;
    }

    std::filesystem::path path_;
    bool immutable_ = false;
};
