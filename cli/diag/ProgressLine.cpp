/*
 * Draws a progress line that overwrites itself on the terminal, throttled by the clock. update
 * stays silent during the first second and then redraws at most every 200 ms. clear erases the
 * line only when something has been drawn.
 */
#include "cli/diag/ProgressLine.h"

#include "cli/diag/Messages.h"

namespace lanchou::cli {

ProgressLine::ProgressLine(std::FILE* terminal, std::function<double()> share)
    : out_(terminal),
      share_(std::move(share)),
      start_(std::chrono::steady_clock::now()),
      last_(start_) {}

void ProgressLine::update(long done) {
    using namespace std::chrono;
    if (out_ == nullptr) return;
    const auto now = steady_clock::now();
    if (now - start_ < seconds(1) || now - last_ < milliseconds(200)) return;
    last_ = now;
    const double secs = duration<double>(now - start_).count();
    const double share = share_ ? share_() : -1.0;
    // Standard input has no known size: then rows and speed only.
    const std::string line = share >= 0
                                 ? Format(Tr("%ld rows, %.0f rows/s, %.0f%% of the input read"),
                                          done, done / secs, share * 100.0)
                                 : Format(Tr("%ld rows, %.0f rows/s"), done, done / secs);
    // A carriage return and the erase-line escape overwrite the previous text in place. No newline
    // is written, so clear must run before other output.
    std::fprintf(out_, "\r\033[K%s", line.c_str());
    std::fflush(out_);
    shown_ = true;
}

void ProgressLine::clear() {
    if (!shown_) return;
    std::fputs("\r\033[K", out_);
    shown_ = false;
}

}  // namespace lanchou::cli
