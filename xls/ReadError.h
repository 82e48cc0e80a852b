#pragma once

#include <stdexcept>
#include <string>

namespace lanchou::xls {

// Why an .xls file cannot be read. The batch tool words the message in the
// user's language from the kind; what() is for logs and tests.
class ReadError : public std::runtime_error {
public:
    enum class Kind {
        NotCompoundFile,  // no Excel 97-2003 container at all
        NoWorkbook,       // a compound file without a Workbook stream
        OldVersion,       // BIFF2 to BIFF5 (Excel 2.x to 95); version() names it
        Encrypted,        // protected by a password
        Damaged,          // holds less than it declares, or contradicts itself
        TooLarge,         // a sheet of more cells than memory should hold
    };

    ReadError(Kind kind, const std::string& what, const char* version = "")
        : std::runtime_error(what), kind_(kind), version_(version) {}

    Kind kind() const { return kind_; }
    // "Excel 5.0/95" and the like, for OldVersion.
    const char* version() const { return version_; }

private:
    Kind kind_;
    const char* version_;
};

}  // namespace lanchou::xls
