// XML property lists read into a value tree: dictionaries, arrays, strings, numbers, booleans.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class PlistValue {
public:
    enum class Type { Null, String, Integer, Real, Boolean, Array, Dict };

    Type type = Type::Null;
    std::string string;  // String, also the text of Integer and Real
    double number = 0;   // Integer, Real, Boolean (0 or 1)
    std::vector<PlistValue> array;
    // Dictionary entries in document order, keys[i] naming values[i] (parallel: a pair would need
    // the complete type).
    std::vector<std::string> keys;
    std::vector<PlistValue> values;

    bool isDict() const { return type == Type::Dict; }
    /// The entry of a dictionary, or null (also for a non-dictionary).
    const PlistValue* find(std::string_view key) const;
    /// Text of a string, or the number written as text; empty otherwise.
    std::string asString() const;
    /// Number of a number or boolean, or a string read as a number; `fallback` otherwise.
    double asNumber(double fallback = 0) const;
    bool asBool(bool fallback = false) const;
};

/// Parses property-list XML. Empty with `error` set when the XML is malformed or is not a property list.
std::optional<PlistValue> parsePropertyList(std::string_view xml, std::string* error = nullptr);

/// "{x,y}" to two numbers; empty when malformed.
std::optional<std::pair<float, float>> parsePlistPair(std::string_view text);
/// "{{x,y},{w,h}}" to four numbers; empty when malformed.
std::optional<std::array<float, 4>> parsePlistRect(std::string_view text);

}  // namespace eng
