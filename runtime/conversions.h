#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace runtime {

// The strict conversion: the whole text, save surrounding blanks, must be one number
// (sign, digits, decimal point, exponent); anything else fails.
std::optional<double> ToNumber(std::string_view text);

// The lenient conversion: the number at the start of the text, after leading blanks;
// a text that starts with no number gives 0.
double LeadingNumber(std::string_view text);

// A whole number as plain decimal digits: no group separator, decimal point or exponent.
std::string NumberText(std::int64_t value);

// Equal but for the letter case of ASCII letters, as the original platform compares
// file names and command words.
bool SameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace runtime
