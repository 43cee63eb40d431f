/*
 * Reads JSON text in two passes: a SAX pass notes the line of each value under its pointer text
 * and reports errors, and the value tree is built only when it finds none. The same pointer later
 * leads to the value in the tree and to its line in the map, so a mistake found after parsing
 * still gets a place. Problems are collected in the caller's Diagnostics, so one run can report
 * several.
 */
#include "json_document.h"

#include "text_codec.h"

#include <algorithm>
#include <cstdint>
#include <istream>
#include <set>
#include <streambuf>

namespace catalog {

namespace {

// Deeper nesting is refused before it costs memory: every value's pointer
// text grows with its depth.
constexpr size_t maxNesting = 256;

// A read-only stream buffer over the file's bytes that can tell how many
// bytes the parser has taken so far.
class CountingBuffer : public std::streambuf {
public:
    // The whole text is the get area, so no refill is needed. setg() wants a non-const pointer,
    // but the bytes are only read. The text is not copied and must outlive the buffer.
    explicit CountingBuffer(const std::string &text) {
        char *begin = const_cast<char *>(text.data());
        setg(begin, begin, begin + text.size());
    }
    size_t consumed() const { return static_cast<size_t>(gptr() - eback()); }
};

// Line numbers (from 1) of byte offsets.
class LineTable {
public:
    explicit LineTable(const std::string &text) {
        starts_.push_back(0);
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                starts_.push_back(i + 1);
            }
        }
    }
    int lineOf(size_t offset) const {
        return static_cast<int>(std::upper_bound(starts_.begin(), starts_.end(), offset) -
                                starts_.begin());
    }

private:
    std::vector<size_t> starts_;
};

// The SAX pass: records the line of every value under its JSON pointer and
// reports syntax errors and repeated keys.
class LineRecorder {
public:
    using json = nlohmann::json;

    LineRecorder(const CountingBuffer &buffer, const LineTable &lines, const std::string &file,
                 std::map<std::string, int> &out, Diagnostics &diag)
        : buffer_(buffer), lines_(lines), file_(file), out_(out), diag_(diag) {}

    bool null() { return scalar(); }
    bool boolean(bool) { return scalar(); }
    bool number_integer(json::number_integer_t) { return scalar(); }
    bool number_unsigned(json::number_unsigned_t) { return scalar(); }
    bool number_float(json::number_float_t, const json::string_t &) { return scalar(); }
    bool string(json::string_t &) { return scalar(); }
    bool binary(json::binary_t &) { return scalar(); }
    bool start_object(size_t) { return open(true); }
    bool start_array(size_t) { return open(false); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    // Called before the key's value, so valuePointer() uses the stored key next. A repeat does not
    // stop the parse: later ones are reported too, and JsonDocument::parse() refuses the text at
    // the end.
    bool key(json::string_t &key) {
        Frame &frame = frames_.back();
        if (!frame.keys.insert(key).second) {
            diag_.error({file_, currentLine()}, "key \"" + key + "\" occurs twice in one object");
            repeated_ = true;
        }
        frame.key = key;
        return true;
    }

    // The position counts the bytes read, so the byte at fault is one before it; the test keeps 0
    // from wrapping round. Returning false ends the parse.
    bool parse_error(size_t position, const std::string &, const nlohmann::detail::exception &e) {
        diag_.error({file_, lines_.lineOf(position > 0 ? position - 1 : 0)},
                    plainMessage(e.what()));
        return false;
    }

    bool repeatedKeys() const { return repeated_; }

private:
    struct Frame {
        bool object = false;
        std::string pointer;
        std::string key;
        size_t index = 0;
        std::set<std::string> keys;
    };

    int currentLine() const {
        const size_t consumed = buffer_.consumed();
        return lines_.lineOf(consumed > 0 ? consumed - 1 : 0);
    }

    // Built from the innermost open container. In {"a": [5, 6]} the 6 gets "/a/1"; the root gets
    // the empty text.
    std::string valuePointer() const {
        if (frames_.empty()) {
            return "";
        }
        const Frame &frame = frames_.back();
        if (frame.object) {
            return frame.pointer + "/" + escape(frame.key);
        }
        return frame.pointer + "/" + std::to_string(frame.index);
    }

    // JSON Pointer escaping, as JsonPointer::to_string() does it; without it place() would not
    // find such keys. "a/b~c" becomes "a~1b~0c".
    static std::string escape(const std::string &key) {
        std::string out;
        for (char c : key) {
            if (c == '~') {
                out += "~0";
            } else if (c == '/') {
                out += "~1";
            } else {
                out += c;
            }
        }
        return out;
    }

    // The parser's message without its exception id and its own position
    // (which counts columns in bytes); the line is given separately.
    static std::string plainMessage(const std::string &what) {
        std::string message = what.substr(what.find(']') + 1);
        const size_t at = message.find(": ");
        if (message.find(" parse error") == 0 && at != std::string::npos) {
            message = message.substr(at + 2);
        }
        return message;
    }

    // Moves an array on to its next index, so it must run after the value's line is recorded. An
    // object needs nothing: key() names its next member.
    void valueDone() {
        if (!frames_.empty() && !frames_.back().object) {
            ++frames_.back().index;
        }
    }

    bool scalar() {
        out_[valuePointer()] = currentLine();
        valueDone();
        return true;
    }

    // The check comes before the push, so 256 open containers are allowed and the next is refused.
    // The pointer is also taken before the push, while the top frame is still the parent.
    bool open(bool object) {
        if (frames_.size() >= maxNesting) {
            diag_.error({file_, currentLine()},
                        "values are nested deeper than " + std::to_string(maxNesting) + " levels");
            return false;
        }
        Frame frame;
        frame.object = object;
        frame.pointer = valuePointer();
        out_[frame.pointer] = currentLine();
        frames_.push_back(std::move(frame));
        return true;
    }

    // The pop comes first: the finished container is a value of its parent, whose index must
    // advance.
    bool close() {
        frames_.pop_back();
        valueDone();
        return true;
    }

    const CountingBuffer &buffer_;
    const LineTable &lines_;
    const std::string &file_;
    std::map<std::string, int> &out_;
    Diagnostics &diag_;
    std::vector<Frame> frames_;
    bool repeated_ = false;
};

// is_number_integer() also holds for unsigned values; 3.0 is no integer and gets the library's
// name.
const char *typeName(const nlohmann::json &v) {
    if (v.is_string()) {
        return "a text";
    }
    if (v.is_number_integer()) {
        return "a whole number";
    }
    return v.type_name();
}

// The key in double quotes. Built by appending: GCC 12 at -O3 warns falsely
// (-Wrestrict) on "\"" + std::string(key), which inserts at the front.
std::string quoted(std::string_view key) {
    std::string text(1, '"');
    text += key;
    text += '"';
    return text;
}

} // namespace

std::optional<JsonDocument> JsonDocument::parse(const std::string &text, const std::string &file,
                                                Diagnostics &diag) {
    JsonDocument doc;
    doc.file_ = file;
    // The reader would stop at a NUL byte and take the text before it.
    if (const size_t nul = text.find('\0'); nul != std::string::npos) {
        const int line = static_cast<int>(std::count(text.begin(), text.begin() + nul, '\n')) + 1;
        diag.error({file, line}, "a NUL byte, which JSON text cannot hold");
        return std::nullopt;
    }
    CountingBuffer buffer(text);
    std::istream stream(&buffer);
    const LineTable lines(text);
    LineRecorder recorder(buffer, lines, file, doc.lines_, diag);
    // A repeated key leaves sax_parse() true, so it is asked for separately. The tree would hold
    // just one of the two values.
    if (!nlohmann::json::sax_parse(stream, &recorder) || recorder.repeatedKeys()) {
        return std::nullopt;
    }
    doc.root_ = nlohmann::json::parse(text);
    return doc;
}

SourcePlace JsonDocument::place(const JsonPointer &pointer) const {
    const auto found = lines_.find(pointer.to_string());
    return {file_, found == lines_.end() ? 0 : found->second};
}

// The pointer must lead to a value, since at() throws otherwise. The document and diag are held by
// reference and must outlive this object.
JsonObject::JsonObject(const JsonDocument &doc, JsonPointer pointer, Diagnostics &diag,
                       std::initializer_list<std::string_view> keys)
    : doc_(doc), pointer_(std::move(pointer)), diag_(diag) {
    const nlohmann::json &v = doc_.at(pointer_);
    if (!v.is_object()) {
        diag_.error(place(), std::string("expected an object, found ") + typeName(v));
        return;
    }
    // Set before the loop because place(key) asks has(), which is false for an invalid object.
    // Unknown keys are reported but leave the object readable.
    valid_ = true;
    for (const auto &[key, value] : v.items()) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            std::string known;
            for (std::string_view k : keys) {
                known += (known.empty() ? "" : ", ") + std::string(k);
            }
            diag_.error(place(key), "unknown key \"" + key + "\" (known keys: " + known + ")");
        }
    }
}

bool JsonObject::has(std::string_view key) const {
    return valid_ && doc_.at(pointer_).contains(key);
}

SourcePlace JsonObject::place(std::string_view key) const {
    if (!has(key)) {
        return place();
    }
    return doc_.place(pointer_ / std::string(key));
}

// The result points into the document's tree. A key whose value is null counts as present and
// fails the caller's type check.
const nlohmann::json *JsonObject::value(std::string_view key, Presence presence) {
    if (!has(key)) {
        if (valid_ && presence == Presence::required) {
            diag_.error(place(), "missing key " + quoted(key));
        }
        return nullptr;
    }
    return &doc_.at(pointer_).at(key);
}

void JsonObject::typeError(std::string_view key, const char *expected) {
    const nlohmann::json &v = doc_.at(pointer_).at(key);
    diag_.error(place(key), quoted(key) + " must be " + expected + ", found " + typeName(v));
}

std::optional<std::string> JsonObject::utf8(std::string_view key, Presence presence) {
    const nlohmann::json *v = value(key, presence);
    if (v == nullptr) {
        return std::nullopt;
    }
    if (!v->is_string()) {
        typeError(key, "a text");
        return std::nullopt;
    }
    std::string s = v->get<std::string>();
    // An optional text may be empty and comes back as such.
    if (presence == Presence::required && s.empty()) {
        diag_.error(place(key), quoted(key) + " is empty");
        return std::nullopt;
    }
    return s;
}

std::optional<std::string> JsonObject::text(std::string_view key, Presence presence) {
    const std::optional<std::string> s = utf8(key, presence);
    if (!s) {
        return std::nullopt;
    }
    TextError error;
    std::optional<std::string> converted = catalogText(*s, &error);
    if (!converted) {
        diag_.error(place(key), quoted(key) + ": " + error.message);
    }
    return converted;
}

std::optional<int64_t> JsonObject::integer(std::string_view key, Presence presence, int64_t min,
                                           int64_t max) {
    const nlohmann::json *v = value(key, presence);
    if (v == nullptr) {
        return std::nullopt;
    }
    if (!v->is_number_integer()) {
        typeError(key, "a whole number");
        return std::nullopt;
    }
    // Without this test an unsigned value above INT64_MAX would turn negative when read as
    // int64_t: 18446744073709551615 would become -1 and could pass the range. Both bounds are
    // included.
    const bool huge = v->is_number_unsigned() && v->get<uint64_t>() > INT64_MAX;
    if (huge || v->get<int64_t>() < min || v->get<int64_t>() > max) {
        diag_.error(place(key), quoted(key) + " must lie in " + std::to_string(min) + "-" +
                                    std::to_string(max));
        return std::nullopt;
    }
    return v->get<int64_t>();
}

// Returns pointers, not values, so that the caller can also ask for an element's line: "/k" with
// two elements gives "/k/0" and "/k/1".
std::vector<JsonPointer> JsonObject::array(std::string_view key) {
    std::vector<JsonPointer> elements;
    const nlohmann::json *v = value(key, Presence::optional);
    if (v == nullptr) {
        return elements;
    }
    if (!v->is_array()) {
        typeError(key, "an array");
        return elements;
    }
    const JsonPointer base = pointer_ / std::string(key);
    for (size_t i = 0; i < v->size(); ++i) {
        elements.push_back(base / i);
    }
    return elements;
}

// Bad elements are reported and left out, so the result can be shorter than the array and its
// indexes need not match.
std::vector<std::string> JsonObject::texts(std::string_view key) {
    std::vector<std::string> out;
    for (const JsonPointer &element : array(key)) {
        const nlohmann::json &v = doc_.at(element);
        TextError error;
        std::optional<std::string> converted;
        if (!v.is_string()) {
            diag_.error(doc_.place(element), std::string("expected a text, found ") + typeName(v));
        } else if (v.get<std::string>().empty()) {
            diag_.error(doc_.place(element), "empty text");
        } else if (!(converted = catalogText(v.get<std::string>(), &error))) {
            diag_.error(doc_.place(element), error.message);
        } else {
            out.push_back(*converted);
        }
    }
    return out;
}

} // namespace catalog
