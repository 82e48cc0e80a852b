// lanchou-batch: the payroll calculation over a table of employees.
// Parse, build, run, and map the outcome to an exit status.

#include <cstdio>
#include <new>
#include <system_error>

#include "Version.h"
#include "cli/compute/FenText.h"
#include "cli/config/CommandLine.h"
#include "cli/config/Pipeline.h"
#include "cli/diag/BatchError.h"
#include "cli/diag/MessageCatalogue.h"
#include "cli/diag/Messages.h"

namespace {

using namespace lanchou::cli;

// Exit statuses: 0 when every row was computed, 1 when the run finished but some rows were not, 2
// for a usage error or any error thrown out of the run.
constexpr int kAllComputed = 0;
constexpr int kSomeRowsFailed = 1;
constexpr int kUnusable = 2;

// Runs the pipeline and, unless quiet, prints one summary line to stderr. The tax total is added
// only when the pipeline has a tax object.
int Run(const BatchConfig& config) {
    Pipeline pipeline(config, stderr);
    const bool allComputed = pipeline.run();
    if (!config.quiet) {
        const BatchJob& job = pipeline.job();
        if (const CurrentLawTax* tax = pipeline.tax()) {
            std::fprintf(
                stderr, "lanchou-batch: %s\n",
                Format(Tr("%s: %ld employees computed, %ld refused, %ld warnings, %s yuan of "
                          "tax withheld"),
                       pipeline.inputName().c_str(), job.rowsComputed(), job.rowsRefused(),
                       job.warnings(), FenText::text(tax->totalWithheld()).c_str())
                    .c_str());
        } else {
            std::fprintf(stderr, "lanchou-batch: %s\n",
                         Format(Tr("%s: %ld employees computed, %ld refused, %ld warnings"),
                                pipeline.inputName().c_str(), job.rowsComputed(), job.rowsRefused(),
                                job.warnings())
                             .c_str());
        }
    }
    // Refused rows do not make the run unusable; they only turn the status from 0 into 1.
    return allComputed ? kAllComputed : kSomeRowsFailed;
}

}  // namespace

int main(int argc, char** argv) {
    // Set up before parsing, so that usage errors and help text can already go through Tr.
    MessageCatalogue::setUp();
    // Warnings may be many: buffer them, the progress line flushes itself.
    static char diagnostics[1 << 16];
    // setvbuf must come before any output to stderr. The array is static because stderr is flushed
    // at exit, after main has returned, when a local array would be gone.
    std::setvbuf(stderr, diagnostics, _IOFBF, sizeof diagnostics);

    // Parsing does not throw: a bad command line comes back as the UsageError action.
    const CommandLine line = ParseCommandLine(argc, argv);
    switch (line.action) {
        case CommandLine::Action::Help:
            std::fputs(HelpText(), stdout);
            return kAllComputed;
        case CommandLine::Action::Version:
            std::printf("lanchou-batch %s\n", lanchou::version::kText);
            return kAllComputed;
        case CommandLine::Action::UsageError:
            std::fprintf(stderr, "lanchou-batch: %s\n%s\n", line.error.c_str(),
                         Tr("Try 'lanchou-batch --help'."));
            return kUnusable;
        case CommandLine::Action::Run:
            break;
    }
    // An exception thrown by Run means status 2, even when some rows were computed before it.
    try {
        return Run(line.config);
    } catch (const BatchError& e) {
        std::fprintf(stderr, "lanchou-batch: %s\n", e.what());
    } catch (const std::system_error& e) {
        std::fprintf(stderr, "lanchou-batch: %s\n", e.what());
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "lanchou-batch: %s\n", Tr("out of memory"));
    } catch (const std::exception& e) {
        // A fault of ours, not of the input: say so rather than abort.
        std::fprintf(stderr, "lanchou-batch: %s: %s\n", Tr("internal error"), e.what());
    }
    return kUnusable;
}
