#pragma once

#include <cstddef>

namespace lanchou::cli {

// Bounds every workbook reader keeps, whatever the file claims, so that a
// hostile or damaged file costs bounded memory and time.
inline constexpr std::size_t kMaxColumns = 16384;  // as .xlsx: A to XFD
inline constexpr long kMaxRows = 1048576;
// 32,767 characters, the most a spreadsheet cell holds, at up to 4 bytes each.
inline constexpr std::size_t kMaxCellBytes = 32767 * 4;
// Elements inside elements; real sheets nest fewer than 20 deep.
inline constexpr int kMaxNesting = 256;

}  // namespace lanchou::cli
