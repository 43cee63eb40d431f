// JSON source files with the line of every value, so that problems found
// after parsing can still be reported as "file:line: message".
#pragma once

#include "diagnostics.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace catalog {

using JsonPointer = nlohmann::json::json_pointer;

class JsonDocument {
public:
    // Parses the bytes of `file`. Syntax errors, malformed UTF-8 and keys
    // that occur twice in one object are reported; nullopt then.
    static std::optional<JsonDocument> parse(const std::string &text, const std::string &file,
                                             Diagnostics &diag);

    const nlohmann::json &root() const { return root_; }
    const nlohmann::json &at(const JsonPointer &pointer) const { return root_.at(pointer); }
    // The place where the value at `pointer` is written.
    SourcePlace place(const JsonPointer &pointer) const;
    const std::string &file() const { return file_; }

private:
    std::string file_;
    nlohmann::json root_;
    std::map<std::string, int> lines_; // pointer text -> line of the value
};

// One object of a document, read key by key. Every problem (an unknown key,
// a missing or mistyped value, a text the code page cannot hold) is
// reported with its place; the readers then return nothing.
class JsonObject {
public:
    JsonObject(const JsonDocument &doc, JsonPointer pointer, Diagnostics &diag,
               std::initializer_list<std::string_view> keys);

    // False when the value is not an object (already reported).
    bool valid() const { return valid_; }
    bool has(std::string_view key) const;
    SourcePlace place() const { return doc_.place(pointer_); }
    SourcePlace place(std::string_view key) const;

    // A catalogue text in code page 1251; a required text must not be empty.
    std::optional<std::string> text(std::string_view key, Presence presence);
    // A UTF-8 string as written (file names).
    std::optional<std::string> utf8(std::string_view key, Presence presence);
    std::optional<int64_t> integer(std::string_view key, Presence presence, int64_t min,
                                   int64_t max);
    // Pointers to the elements of an array; empty when the key is missing.
    std::vector<JsonPointer> array(std::string_view key);
    // An array of non-empty catalogue texts; empty when the key is missing.
    std::vector<std::string> texts(std::string_view key);

private:
    const nlohmann::json *value(std::string_view key, Presence presence);
    void typeError(std::string_view key, const char *expected);

    const JsonDocument &doc_;
    JsonPointer pointer_;
    Diagnostics &diag_;
    bool valid_ = false;
};

} // namespace catalog
