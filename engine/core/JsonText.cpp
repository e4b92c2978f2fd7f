#include "engine/core/JsonText.h"

#include <vector>

namespace engine {
namespace {

// Builds the value from the parser's events, refusing to open a level past the limit. The
// parser itself keeps its state on the heap, so nothing here recurses with the text's depth.
class DomBuilder {
public:
    explicit DomBuilder(ordered_json& root) : root_(root) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(ordered_json::number_integer_t v) { return Put(v); }
    bool number_unsigned(ordered_json::number_unsigned_t v) { return Put(v); }
    bool number_float(ordered_json::number_float_t v, const std::string&) { return Put(v); }
    bool string(std::string& v) { return Put(std::move(v)); }
    bool binary(ordered_json::binary_t& v) { return Put(ordered_json::binary(std::move(v))); }

    bool start_object(std::size_t) { return Open(ordered_json::object()); }
    bool key(std::string& k) {
        member_ = &(*open_.back())[k];
        return true;
    }
    bool end_object() {
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return Open(ordered_json::array()); }
    bool end_array() {
        open_.pop_back();
        return true;
    }

    // `position` is just past `token`, the text that failed.
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        errorPosition_ = position >= token.size() ? position - token.size() : position;
        errorWhat_ = e.what();
        errorIsParseError_ = e.id >= 100 && e.id < 200;  // parse_error ids carry their own place
        return false;
    }

    bool tooDeep() const { return tooDeep_; }
    std::size_t errorPosition() const { return errorPosition_; }
    const std::string& errorWhat() const { return errorWhat_; }
    bool errorIsParseError() const { return errorIsParseError_; }

private:
    // The slot the next value goes to: the root, the next element of the open array, or the
    // member whose key was just read.
    ordered_json* Slot() {
        if (open_.empty()) return &root_;
        ordered_json& container = *open_.back();
        if (container.is_array()) {
            container.push_back(nullptr);
            return &container.back();
        }
        return member_;
    }
    bool Put(ordered_json&& v) {
        *Slot() = std::move(v);
        return true;
    }
    bool Open(ordered_json&& container) {
        if (static_cast<int>(open_.size()) >= kMaxJsonDepth) {
            tooDeep_ = true;
            return false;
        }
        ordered_json* slot = Slot();
        *slot = std::move(container);
        open_.push_back(slot);
        return true;
    }

    ordered_json& root_;
    // The arrays and objects not closed yet, outermost first. Each one is the last element or
    // member of the one before it, so adding to it moves none of them.
    std::vector<ordered_json*> open_;
    ordered_json* member_ = nullptr;  // the member of the innermost open object whose value comes next
    bool tooDeep_ = false;
    std::size_t errorPosition_ = 0;  // where the failing token starts
    std::string errorWhat_;
    bool errorIsParseError_ = false;
};

// The library's message without its "[json.exception.parse_error.101] " prefix.
std::string WithoutPrefix(const std::string& what) {
    if (what.rfind("[json.exception", 0) == 0) {
        if (auto close = what.find("] "); close != std::string::npos) return what.substr(close + 2);
    }
    return what;
}

// "line L, column C" of a byte offset: both 1-based, columns counted in bytes.
std::string Place(std::string_view text, std::size_t offset) {
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

// The offset of the bracket that opens level kMaxJsonDepth + 1, outside strings.
std::size_t TooDeepOffset(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

}  // namespace

bool ParseJson(std::string_view text, ordered_json& out, std::string& error) {
    out = nullptr;
    DomBuilder builder(out);
    if (ordered_json::sax_parse(text, &builder)) return true;
    out = nullptr;
    if (builder.tooDeep()) {
        error = "parse error at " + Place(text, TooDeepOffset(text)) + ": nested deeper than " +
                std::to_string(kMaxJsonDepth) + " levels";
    } else if (builder.errorIsParseError()) {
        error = WithoutPrefix(builder.errorWhat());
    } else {
        // A number beyond a double: the library names the token but not its place.
        error = "parse error at " + Place(text, builder.errorPosition()) + ": " + WithoutPrefix(builder.errorWhat());
    }
    return false;
}

}  // namespace engine
