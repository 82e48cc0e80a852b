#pragma once

#include <chrono>
#include <cstdio>
#include <functional>

namespace lanchou::cli {

// One updating line on a terminal: rows done, rows per second and the share
// of the input read. It appears only on a terminal and only once the run has
// taken about a second, so short runs and redirected output stay clean.
class ProgressLine {
public:
    // `share` tells how much of the input has been read, 0..1, or a negative
    // number when that is not known.
    ProgressLine(std::FILE* terminal, std::function<double()> share);
    // Cheap: looks at the clock only every few thousand rows.
    void rows(long done) {
        if ((done & 4095) == 0) update(done);
    }
    // Clears the line before other text goes to the terminal.
    void clear();

private:
    void update(long done);

    std::FILE* out_;
    std::function<double()> share_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point last_;
    bool shown_ = false;
};

}  // namespace lanchou::cli
