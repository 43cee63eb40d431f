/*
 * Turns CSV bytes into rows ordered by the caller's columns, and formats single CSV lines. readCsv
 * hands the text to parseRows, which feeds libcsv and gathers raw rows in a Collector; mapHeader
 * then matches the first row to the wanted columns, and readCsv picks and trims the fields of the
 * rows after it. A stage that fails reports to the shared Diagnostics and returns nullopt, which
 * ends the read. csvLine shares no state with the reader.
 */
#include "csv_table.h"

#include "catalog_writer.h"

#include <csv.h>

#include <algorithm>
#include <array>

namespace catalog {

namespace {

std::string trimmed(std::string_view s) {
    const size_t begin = s.find_first_not_of(' ');
    if (begin == std::string_view::npos) {
        return {};
    }
    const size_t end = s.find_last_not_of(' ');
    return std::string(s.substr(begin, end - begin + 1));
}

// Leaves bytes outside A to Z alone, so UTF-8 text survives. mapHeader lowers only the file's
// names, so a CsvColumn name must itself be lower-case to match.
std::string asciiLower(std::string s) {
    for (char &c : s) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return s;
}

// A tab is not blank, because it may be the delimiter: a line of tabs still starts a row.
bool isBlank(std::string_view line) {
    return line.find_first_not_of(" \r\n") == std::string_view::npos;
}

// The delimiter the header row uses most often, counted outside quotes.
unsigned char detectDelimiter(std::string_view text) {
    std::array<size_t, 3> counts{};
    constexpr std::array<char, 3> candidates = {',', ';', '\t'};
    bool quoted = false;
    for (char c : text.substr(0, text.find('\n'))) {
        if (c == '"') {
            // A doubled quote inside a quoted name flips this twice and so leaves it unchanged.
            quoted = !quoted;
        }
        for (size_t i = 0; i < candidates.size(); ++i) {
            if (!quoted && c == candidates[i]) {
                ++counts[i];
            }
        }
    }
    // max_element returns the first of equal counts, so a header without any delimiter falls back
    // to the comma. For "a;b;c" the counts are 0, 2, 0 and the semicolon wins.
    const size_t best =
        static_cast<size_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
    return static_cast<unsigned char>(candidates[best]);
}

// Replaces libcsv's default test, which also strips tabs around a field.
int spaceOnly(unsigned char c) {
    return c == ' ';
}

// The longest field that can still be a catalogue text: a code page 1251
// character takes at most three bytes in UTF-8. Lines are fed in pieces, so
// that a longer field is refused as soon as it passes that length; shorter
// ones are checked against the text limit with their column's name.
constexpr size_t maxFieldBytes = 3 * maxCatalogueText;
// Bounds how far a field can grow past maxFieldBytes before parseRows checks it again.
constexpr size_t feedPiece = 64 * 1024;

// Collects libcsv's fields and rows with the line each row starts on.
struct Collector {
    struct Row {
        int line;
        std::vector<std::string> fields;
    };
    std::vector<Row> rows;
    std::vector<std::string> current;
    int line = 0;           // line being fed
    int rowLine = 0;        // line on which the current row started
    bool rowPending = true; // the next non-blank line starts a row
    bool tooLong = false;   // a field longer than any catalogue text was met

    static void field(void *s, size_t length, void *data) {
        auto *self = static_cast<Collector *>(data);
        // A libcsv callback cannot stop the parser, so the flag stays set until parseRows looks at
        // it after the piece.
        self->tooLong = self->tooLong || length > maxFieldBytes;
        self->current.emplace_back(length > 0 ? std::string(static_cast<char *>(s), length)
                                              : std::string());
    }
    static void rowEnd(int, void *data) {
        auto *self = static_cast<Collector *>(data);
        self->rows.push_back({self->rowLine, std::move(self->current)});
        // A moved-from vector has no specified content; clearing it makes it ready for the next
        // row.
        self->current.clear();
        self->rowPending = true;
    }
};

// Splits `text` into rows of raw fields; nullopt after reporting malformed
// quoting.
std::optional<std::vector<Collector::Row>> parseRows(std::string_view text, const std::string &file,
                                                     Diagnostics &diag) {
    csv_parser parser;
    // CSV_STRICT makes a stray quote inside a quoted field an error; CSV_STRICT_FINI makes
    // csv_fini fail on a quoted field left open.
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        diag.error({file, 0}, "cannot start the CSV parser");
        return std::nullopt;
    }
    csv_set_delim(&parser, detectDelimiter(text));
    csv_set_space_func(&parser, spaceOnly);
    Collector collector;
    bool ok = true;
    // Fed line by line, so that each row knows where it starts.
    size_t pos = 0;
    while (ok && pos < text.size()) {
        // Without a further newline find gives npos, and the minimum makes end the text's size.
        // For "a\nb" the ends are 2 and 3. The loop condition rules out empty text, so size() - 1
        // cannot wrap.
        const size_t end = std::min(text.find('\n', pos), text.size() - 1) + 1;
        const std::string_view line = text.substr(pos, end - pos);
        ++collector.line;
        if (collector.rowPending && !isBlank(line)) {
            collector.rowLine = collector.line;
            collector.rowPending = false;
        }
        for (size_t at = 0; ok && at < line.size(); at += feedPiece) {
            const std::string_view piece = line.substr(at, feedPiece);
            // csv_parse returns fewer bytes than it was given when it stops on an error.
            if (csv_parse(&parser, piece.data(), piece.size(), Collector::field, Collector::rowEnd,
                          &collector) != piece.size()) {
                diag.error({file, collector.line},
                           "malformed quoting (a quote inside a quoted field is written twice)");
                ok = false;
            } else if (parser.entry_pos > maxFieldBytes || collector.tooLong) {
                // entry_pos covers the field still being read, tooLong those already finished
                // within the piece.
                diag.error({file, collector.line}, "text too long: a field is longer than " +
                                                       std::to_string(maxFieldBytes) + " bytes");
                ok = false;
            }
        }
        pos = end;
    }
    // Delivers the last row when the text lacks a final newline, so it must run before the rows
    // are used. An open quote is reported at the row's start, as the fed line is by then the last
    // one.
    if (ok && csv_fini(&parser, Collector::field, Collector::rowEnd, &collector) != 0) {
        diag.error({file, collector.rowLine}, "a quoted field is not closed");
        ok = false;
    }
    csv_free(&parser);
    if (!ok) {
        return std::nullopt;
    }
    return std::move(collector.rows);
}

// Column positions in the file for each column asked for; -1 when missing.
std::optional<std::vector<int>> mapHeader(const Collector::Row &header, const std::string &file,
                                          const std::vector<CsvColumn> &columns,
                                          Diagnostics &diag) {
    std::vector<int> positions(columns.size(), -1);
    bool ok = true;
    std::string known;
    for (const CsvColumn &c : columns) {
        known += (known.empty() ? "" : ", ") + std::string(c.name);
    }
    for (size_t i = 0; i < header.fields.size(); ++i) {
        const std::string name = asciiLower(trimmed(header.fields[i]));
        if (name.empty()) {
            continue; // spreadsheets export unnamed empty columns
        }
        const auto found = std::find_if(columns.begin(), columns.end(),
                                        [&](const CsvColumn &c) { return c.name == name; });
        if (found == columns.end()) {
            diag.error({file, header.line},
                       "unknown column \"" + name + "\" (known columns: " + known + ")");
            ok = false;
            continue;
        }
        int &position = positions[static_cast<size_t>(found - columns.begin())];
        if (position >= 0) {
            diag.error({file, header.line}, "column \"" + name + "\" appears twice");
            ok = false;
        }
        position = static_cast<int>(i);
    }
    for (size_t i = 0; i < columns.size(); ++i) {
        if (positions[i] < 0 && columns[i].presence == Presence::required) {
            diag.error({file, header.line},
                       "missing column \"" + std::string(columns[i].name) + "\"");
            ok = false;
        }
    }
    if (!ok) {
        return std::nullopt;
    }
    return positions;
}

} // namespace

std::optional<std::vector<CsvRow>> readCsv(const std::string &bytes, const std::string &file,
                                           const std::vector<CsvColumn> &columns,
                                           Diagnostics &diag) {
    std::string_view text = bytes;
    // Left in place, the mark would become part of the first column's name and make it unknown.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    const std::optional<std::vector<Collector::Row>> raw = parseRows(text, file, diag);
    if (!raw) {
        return std::nullopt;
    }
    if (raw->empty()) {
        diag.error({file, 0}, "the file has no header row");
        return std::nullopt;
    }
    const std::optional<std::vector<int>> positions = mapHeader(raw->front(), file, columns, diag);
    if (!positions) {
        return std::nullopt;
    }
    std::vector<CsvRow> rows;
    bool ok = true;
    for (auto row = raw->begin() + 1; row != raw->end(); ++row) {
        CsvRow out{row->line, {}};
        // Positions follow the order of the columns asked for. With columns id, name and the
        // header "name,id" they are 1, 0, so the row "x,7" becomes "7", "x".
        for (int position : *positions) {
            const bool present =
                position >= 0 && static_cast<size_t>(position) < row->fields.size();
            out.fields.push_back(present ? trimmed(row->fields[static_cast<size_t>(position)])
                                         : "");
        }
        // Surplus fields count as an error only when one holds text, so trailing delimiters pass.
        // The break limits this to one message a row, while later rows are still checked.
        for (size_t i = raw->front().fields.size(); i < row->fields.size(); ++i) {
            if (!trimmed(row->fields[i]).empty()) {
                diag.error({file, row->line}, "the row has " + std::to_string(row->fields.size()) +
                                                  " fields, the header names " +
                                                  std::to_string(raw->front().fields.size()));
                ok = false;
                break;
            }
        }
        // Tests the raw fields, so a row with text only in an unnamed column is kept, with all its
        // output fields empty.
        const bool blank = std::all_of(row->fields.begin(), row->fields.end(),
                                       [](const std::string &f) { return trimmed(f).empty(); });
        if (!blank) {
            rows.push_back(std::move(out));
        }
    }
    if (!ok) {
        return std::nullopt;
    }
    return rows;
}

std::string csvLine(const std::vector<std::string> &fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::string &f = fields[i];
        if (i > 0) {
            line += ',';
        }
        // Semicolons and tabs are quoted too, which keeps detectDelimiter from counting them when
        // the line is a header.
        const bool quote = f.find_first_of(",;\t\"\r\n") != std::string::npos ||
                           (!f.empty() && (f.front() == ' ' || f.back() == ' '));
        if (!quote) {
            line += f;
            continue;
        }
        // Worst case: every byte is a quote and doubles, plus the two enclosing quotes. csv_write
        // returns the length used: a"b gets 8 bytes and needs 6.
        std::string quoted(f.size() * 2 + 2, '\0');
        quoted.resize(csv_write(quoted.data(), quoted.size(), f.data(), f.size()));
        line += quoted;
    }
    return line + "\n";
}

} // namespace catalog
