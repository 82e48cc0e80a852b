#pragma once

#include <QString>

namespace lanchou::platform {

// Where the program finds its own files. Tests install their own with
// setInstance().
class ProgramFolder {
public:
    virtual ~ProgramFolder() = default;

    // The pictures and the release notes are read below it.
    virtual QString files() const = 0;
    // The notice engine plug-in lies in it.
    virtual QString plugins() const = 0;

    static ProgramFolder& instance();
    static void setInstance(ProgramFolder* folder);  // nullptr: back to the program's own
};

}  // namespace lanchou::platform
