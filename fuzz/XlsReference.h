#pragma once

#include <string>

#include "XlsReadBack.h"

namespace lanchou::fuzz {

// An .xls file read the plain way, strictly: the compound file's header,
// DIFAT, FAT and directory; the Workbook stream by its sector chain; then the
// BIFF8 records: BOUNDSHEET, SST with CONTINUE, and in each sheet LABELSST,
// RK, MULRK and NUMBER. Anything the format does not allow (a record over
// 8,224 bytes, a MULRK past column 255 or not matching its length, a cell
// outside DIMENSIONS or given twice, a broken chain, a lone surrogate) makes
// `ok` false with the reason in `error`.
XlsReadBack ReadXlsStrictly(const std::string& file);

}  // namespace lanchou::fuzz
