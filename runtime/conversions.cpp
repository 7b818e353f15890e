/*
 * Converts between text and numbers and compares text without regard to ASCII case. Both
 * text-to-number functions trim blanks, let NumberLength measure the number by hand and give only
 * that stretch to Parse, so from_chars is never offered words it would accept, such as "inf" or
 * "nan". They part over what follows the number: ToNumber refuses it, LeadingNumber ignores it.
 */
#include "runtime/conversions.h"

#include <charconv>
#include <cmath>

namespace runtime {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the longest number at the start of `text`: [+-] digits [. digits] [e[+-]digits],
// with at least one digit in the mantissa; 0 when there is none.
std::size_t NumberLength(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  // Digits on either side of the point count, so "5." and ".5" pass while "+" and "." do not.
  if (digits == 0) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    // A second index tries the exponent, and `i` follows only if a digit was found: "12e+3"
    // measures 5, "12e+" just 2.
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t exponentStart = j;
    while (j < text.size() && IsDigit(text[j])) ++j;
    if (j > exponentStart) i = j;
  }
  return i;
}

std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::optional<double> Parse(std::string_view number) {
  // from_chars takes no leading '+'.
  const bool negative = !number.empty() && number.front() == '-';
  if (!number.empty() && (number.front() == '+' || negative)) number.remove_prefix(1);
  double value{};
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // A number too large for a double, such as "1e999", fails here, so ToNumber gives nothing and
  // LeadingNumber gives 0.
  if (error != std::errc{} || end != number.data() + number.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

}  // namespace

std::optional<double> ToNumber(std::string_view text) {
  text = TrimLeft(text);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  const std::size_t length = NumberLength(text);
  if (length == 0 || length != text.size()) return std::nullopt;
  return Parse(text);
}

double LeadingNumber(std::string_view text) {
  text = TrimLeft(text);
  const std::size_t length = NumberLength(text);
  if (length == 0) return 0.0;
  return Parse(text.substr(0, length)).value_or(0.0);
}

std::string NumberText(std::int64_t value) {
  // The longest value, the lowest 64-bit one, takes 20 characters with its sign, so to_chars
  // cannot run out of room.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace runtime
