// Problems found in catalogue sources, each tied to a file and a line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace catalog {

// A place in a source file; line 0 stands for the file as a whole.
struct SourcePlace {
    std::string file;
    int line = 0;
};

// Whether a source value must be given (and, for a text, be non-empty).
enum class Presence { optional, required };

// Collects errors and warnings as "file:line: message" texts, in the order
// they were found, so that one run reports every problem at once.
class Diagnostics {
public:
    void error(const SourcePlace &place, const std::string &message);
    void warning(const SourcePlace &place, const std::string &message);
    // An error that belongs to no source file (an output folder, a limit of
    // the whole catalogue).
    void error(const std::string &message);

    bool failed() const { return errors_ > 0; }
    int errorCount() const { return errors_; }
    const std::vector<std::string> &messages() const { return messages_; }

private:
    std::vector<std::string> messages_;
    int errors_ = 0;
};

// "file:line" of a place, or "file" for line 0.
std::string describe(const SourcePlace &place);

// Every message, one a line.
void print(const Diagnostics &diag, std::ostream &out);

} // namespace catalog
