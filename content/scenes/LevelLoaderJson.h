#pragma once
// The text layer of the level loader (LevelLoader.h): reads one JSON
// document and names, for every fault, the field it lies in, the way the
// loader's other messages do ("coverPoints[1].leftCover.position").
//
// Faults, each one line "<file>: <field>: <reason>" (without the field when
// the fault lies outside every object and array):
//   malformed text (with line and column), truncated text, text after the
//   document, a number beyond the range of a double (1e400), a key given twice
//   in one object (the parser would keep the last value without a word),
//   nesting deeper than kLevelMaxJsonDepth.
// Nothing here throws.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace fc {

// Deepest nesting of objects and arrays accepted (a level needs 4).
inline constexpr size_t kLevelMaxJsonDepth = 32;

// Parses `text` into `out`; `fileLabel` starts every message. False, with
// the faults appended to `errors`, when the text is not one clean document.
bool ParseLevelJson(std::string_view text, const std::string& fileLabel, nlohmann::json& out,
                    std::vector<std::string>& errors);

}  // namespace fc
