// CSV source files as exported by spreadsheets: a header row naming the
// columns, then one row per record. The delimiter is whichever of comma,
// semicolon or tab the header row uses; a UTF-8 byte order mark is skipped.
#pragma once

#include "diagnostics.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace catalog {

struct CsvColumn {
    std::string_view name; // header names compare ignoring ASCII letter case
    Presence presence;
};

struct CsvRow {
    int line = 0;                    // line on which the row starts
    std::vector<std::string> fields; // one per column asked for, in that order, trimmed
};

// Reads the rows of `bytes`. Unknown, repeated or missing columns, malformed
// quoting and rows with more fields than columns are reported; nullopt then.
// Rows whose fields are all empty are skipped; a missing trailing field is
// empty; columns with an empty header are ignored.
std::optional<std::vector<CsvRow>> readCsv(const std::string &bytes, const std::string &file,
                                           const std::vector<CsvColumn> &columns,
                                           Diagnostics &diag);

// One CSV line (comma-separated, "\n"-terminated); fields that need it are
// quoted.
std::string csvLine(const std::vector<std::string> &fields);

} // namespace catalog
