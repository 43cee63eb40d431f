/*
 * Formats each problem as text when it is reported and counts errors apart from warnings, so
 * warnings alone never make failed() true.
 */
#include "diagnostics.h"

namespace catalog {

std::string describe(const SourcePlace &place) {
    // A negative line is treated like 0, giving the bare file name.
    if (place.line <= 0) {
        return place.file;
    }
    return place.file + ":" + std::to_string(place.line);
}

void Diagnostics::error(const SourcePlace &place, const std::string &message) {
    messages_.push_back(describe(place) + ": " + message);
    ++errors_;
}

void Diagnostics::warning(const SourcePlace &place, const std::string &message) {
    messages_.push_back(describe(place) + ": warning: " + message);
}

void Diagnostics::error(const std::string &message) {
    messages_.push_back("error: " + message);
    ++errors_;
}

void print(const Diagnostics &diag, std::ostream &out) {
    for (const std::string &message : diag.messages()) {
        out << message << "\n";
    }
}

} // namespace catalog
