#pragma once
// The one reader of the game's data files (levels, weapons, enemy tuning):
// the file's bytes, then one JSON document, with every fault one line that
// names the file and, where it lies inside the document, the field
// ("coverPoints[1].leftCover.position"), the way the readers' own range
// checks do.
//
// Faults, each one line "<file>: <field>: <reason>" (without the field when
// the fault lies outside every object and array):
//   a file that cannot be opened (missing, a folder) or read, a file larger
//   than kDataFileMaxBytes, malformed text (with line and column), truncated
//   text, text after the document, a number beyond the range of a double
//   (1e400), a key given twice in one object (the parser would keep the last
//   value without a word), nesting deeper than kDataFileMaxDepth.
// Nothing here throws.

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace fc {

// Largest data file read. [bytes]
inline constexpr size_t kDataFileMaxBytes = 16u << 20;
// Deepest nesting of objects and arrays accepted (a level needs 4).
inline constexpr size_t kDataFileMaxDepth = 32;

// Reads the whole of `path` into `text`; `fileLabel` starts every message.
// False, with one fault appended to `errors`, when it cannot.
bool ReadDataFile(const std::string& path, const std::string& fileLabel, std::string& text,
                  std::vector<std::string>& errors);

// Parses `text` into `out`. False, with the faults appended to `errors`,
// when the text is not one clean document.
bool ParseDataJson(std::string_view text, const std::string& fileLabel, nlohmann::json& out,
                   std::vector<std::string>& errors);

// ReadDataFile, then ParseDataJson.
bool LoadDataJson(const std::string& path, const std::string& fileLabel, nlohmann::json& out,
                  std::vector<std::string>& errors);

}  // namespace fc
