#include "engine/core/DataFile.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <utility>

namespace fc {

namespace {

using Json = nlohmann::json;

// Line and column (both from 1) of a byte offset into `text`.
std::string LineColumn(std::string_view text, size_t byte) {
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser's reason without its own exception prefix and position.
std::string ParserReason(const std::string& what) {
    const size_t at = what.find("parse error");
    const size_t colon = at == std::string::npos ? at : what.find(": ", at);
    if (colon != std::string::npos) return what.substr(colon + 2);
    const size_t bracket = what.find("] ");
    return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

std::string Child(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

// Builds the document as the library's own parser does and keeps, on the
// way, the path of the value being read: the library's messages give only a
// byte offset, and its own parser keeps the last of two equal keys silently.
class DataJsonSax final : public Json::json_sax_t {
  public:
    DataJsonSax(std::string_view text, const std::string& file, std::vector<std::string>& errors)
        : text_(text), file_(file), errors_(errors) {}

    Json& Root() { return root_; }

    bool null() override { return Value(Json()); }
    bool boolean(bool v) override { return Value(Json(v)); }
    bool number_integer(number_integer_t v) override { return Value(Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Value(Json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Value(Json(v)); }
    bool string(string_t& v) override { return Value(Json(std::move(v))); }
    bool binary(binary_t& v) override { return Value(Json::binary(std::move(v))); }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& k) override {
        Frame& top = stack_.back();
        top.key = k;
        top.inValue = true;
        if (!top.keys.insert(k).second) {
            Fail(Here(), "the field is given twice in one object (only one value may stand)");
        }
        return true;
    }

    bool parse_error(std::size_t position, const std::string& token,
                     const Json::exception& e) override {
        if (e.id == 406) {
            // Out of range: the position is just past the number.
            const size_t start = position >= token.size() ? position - token.size() : 0;
            Fail(Here(),
                 "the number " + token + " is out of range (" + LineColumn(text_, start) + ")");
        } else {
            // The position counts from 1 and points just past the offending character.
            Fail(Here(), "malformed JSON at " + LineColumn(text_, position > 0 ? position - 1 : 0) +
                             ": " + ParserReason(e.what()));
        }
        return false;
    }

  private:
    struct Frame {
        Json* node = nullptr;
        std::string path;            // of this object or array
        std::string key;             // object: the member being read
        bool inValue = false;        // object: `key` has been read, its value not finished
        std::set<std::string> keys;  // object: every key so far
    };

    void Fail(const std::string& path, const std::string& reason) {
        errors_.push_back(file_ + ": " + (path.empty() ? "" : path + ": ") + reason);
    }

    // The path of the value being read now.
    std::string Here() const {
        if (stack_.empty()) return {};
        const Frame& top = stack_.back();
        if (top.node->is_array()) return top.path + "[" + std::to_string(top.node->size()) + "]";
        return top.inValue ? Child(top.path, top.key) : top.path;
    }

    // Puts `value` where the document is being read; the new value's address
    // stays valid while it is open (only the innermost open container grows).
    Json* Place(Json value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Frame& top = stack_.back();
        if (top.node->is_array()) {
            top.node->push_back(std::move(value));
            return &top.node->back();
        }
        Json& slot = (*top.node)[top.key];
        slot = std::move(value);
        return &slot;
    }

    bool Value(Json value) {
        Place(std::move(value));
        if (!stack_.empty()) stack_.back().inValue = false;
        return true;
    }

    bool Open(Json container) {
        const std::string path = Here();
        if (stack_.size() >= kDataFileMaxDepth) {
            Fail(path, "nested deeper than " + std::to_string(kDataFileMaxDepth) + " levels");
            return false;
        }
        Frame frame;
        frame.path = path;
        frame.node = Place(std::move(container));
        stack_.push_back(std::move(frame));
        return true;
    }

    bool Close() {
        stack_.pop_back();
        if (!stack_.empty()) stack_.back().inValue = false;
        return true;
    }

    std::string_view text_;
    const std::string& file_;
    std::vector<std::string>& errors_;
    Json root_;
    std::vector<Frame> stack_;
};

}  // namespace

bool ReadDataFile(const std::string& path, const std::string& fileLabel, std::string& text,
                  std::vector<std::string>& errors) {
    std::error_code ec;
    const bool regular = std::filesystem::is_regular_file(path, ec);
    std::ifstream in(path, std::ios::binary);
    if (!regular || !in) {
        errors.push_back(fileLabel + ": cannot open the file");
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > kDataFileMaxBytes) {
        errors.push_back(fileLabel + ": the file has " + std::to_string(size) + " bytes, more than the " +
                         std::to_string(kDataFileMaxBytes) + " a data file may have");
        return false;
    }
    std::ostringstream read;
    read << in.rdbuf();
    if (in.bad()) {
        errors.push_back(fileLabel + ": cannot read the file");
        return false;
    }
    text = std::move(read).str();
    return true;
}

bool ParseDataJson(std::string_view text, const std::string& fileLabel, Json& out,
                   std::vector<std::string>& errors) {
    const size_t before = errors.size();
    if (text.size() > kDataFileMaxBytes) {
        errors.push_back(fileLabel + ": the text has " + std::to_string(text.size()) +
                         " bytes, more than the " + std::to_string(kDataFileMaxBytes) +
                         " a data file may have");
        return false;
    }
    try {
        DataJsonSax sax(text, fileLabel, errors);
        const bool parsed = Json::sax_parse(text.begin(), text.end(), &sax);
        if (!parsed && errors.size() == before) {
            errors.push_back(fileLabel + ": malformed JSON");
        }
        if (errors.size() != before) return false;
        out = std::move(sax.Root());
        return true;
    } catch (const std::exception& e) {
        // The handler does not throw; this is the last guard (allocation
        // failures included) so that no text can end the game.
        errors.push_back(fileLabel + ": cannot be read: " + e.what());
        return false;
    }
}

bool LoadDataJson(const std::string& path, const std::string& fileLabel, Json& out,
                  std::vector<std::string>& errors) {
    std::string text;
    return ReadDataFile(path, fileLabel, text, errors) && ParseDataJson(text, fileLabel, out, errors);
}

}  // namespace fc
