#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "cli/compute/BatchJob.h"
#include "cli/compute/CurrentLawTax.h"
#include "cli/compute/EmployeeYears.h"
#include "cli/config/BatchConfig.h"
#include "cli/diag/ProgressLine.h"
#include "cli/input/RecordReader.h"
#include "cli/io/FdSource.h"
#include "cli/io/OutputFile.h"
#include "cli/output/RowWriter.h"
#include "cli/text/InputDecoder.h"
#include "cli/text/RecodingSink.h"

namespace lanchou::cli {

// One run of the batch tool put together from its configuration: the output
// file (checked and begun before any reading), the reader the input's content
// asks for, the writer its kind asks for, and the job between them.
class Pipeline {
public:
    // Throws BatchError when the input or output cannot be used.
    Pipeline(const BatchConfig& config, std::FILE* diagnostics);
    ~Pipeline();
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    // Computes every row, finishes the output and puts it in place. True
    // when every row was computed.
    bool run();

    const BatchJob& job() const { return *job_; }
    const std::string& inputName() const { return inputName_; }
    // The current-law tax of --tax 2019; null for the window's.
    const CurrentLawTax* tax() const { return tax_.get(); }

private:
    void openInput(const BatchConfig& config);
    void openOutput(const BatchConfig& config);

    std::FILE* diagnostics_;
    std::string inputName_;
    std::unique_ptr<OutputFile> outFile_;
    std::unique_ptr<FdSource> file_;
    std::unique_ptr<InputDecoder> decoder_;
    std::unique_ptr<RecordReader> reader_;
    std::function<double()> share_;
    std::unique_ptr<RecodingSink> encoder_;
    std::unique_ptr<RowWriter> writer_;
    std::unique_ptr<ProgressLine> progress_;
    std::unique_ptr<EmployeeYears> years_;
    std::unique_ptr<CurrentLawTax> tax_;
    std::unique_ptr<BatchJob> job_;
};

}  // namespace lanchou::cli
