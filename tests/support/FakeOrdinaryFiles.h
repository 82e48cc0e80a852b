#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/OrdinaryFiles.h"

// A file system holding just the listed ordinary files; records each path
// asked about. Installed for as long as it lives.
class FakeOrdinaryFiles : public lanchou::platform::OrdinaryFiles {
public:
    FakeOrdinaryFiles() : previous_(&instance()) { setInstance(this); }
    ~FakeOrdinaryFiles() override { setInstance(previous_); }
    FakeOrdinaryFiles(const FakeOrdinaryFiles&) = delete;
    FakeOrdinaryFiles& operator=(const FakeOrdinaryFiles&) = delete;

    bool exists(const std::string& path) const override {
        asked.push_back(path);
        return std::find(files.begin(), files.end(), path) != files.end();
    }

    std::vector<std::string> files;
    mutable std::vector<std::string> asked;

private:
    OrdinaryFiles* previous_;
};
