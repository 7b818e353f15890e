/*
 * Checks the text and number conversions against tables of expected results. Each text is read
 * twice, strictly and leniently, so one row shows where the two readings part. Printing whole
 * numbers and comparing text without regard to letter case have tests of their own, and no test
 * shares state with another.
 */
#include "runtime/conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace runtime {
namespace {

struct NumberCase {
  std::string text;
  // Empty when the text as a whole is no number: "12abc" has no strict value, while its lenient
  // value is 12.
  std::optional<double> strict;
  double lenient;
};

TEST(Conversions, StrictAndLenientReadings) {
  const NumberCase cases[] = {
      {"0", 0.0, 0.0},
      {"7", 7.0, 7.0},
      {"67", 67.0, 67.0},
      {"  12  ", 12.0, 12.0},
      {"-3", -3.0, -3.0},
      {"+4", 4.0, 4.0},
      {"2.5", 2.5, 2.5},
      {".5", 0.5, 0.5},
      {"1e3", 1000.0, 1000.0},
      {"99999999", 99999999.0, 99999999.0},
      {"", std::nullopt, 0.0},
      {"   ", std::nullopt, 0.0},
      {"abc", std::nullopt, 0.0},
      {"12abc", std::nullopt, 12.0},
      {"3 4", std::nullopt, 3.0},
      {"1e", std::nullopt, 1.0},
      {"-", std::nullopt, 0.0},
      {".", std::nullopt, 0.0},
      {"النتيجة", std::nullopt, 0.0},
      {"1e999", std::nullopt, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    // Compares optionals, so a missing value and zero differ: "0" must give 0.0 and "" must give
    // nothing.
    EXPECT_EQ(ToNumber(c.text), c.strict);
    EXPECT_EQ(LeadingNumber(c.text), c.lenient);
  }
}

TEST(Conversions, WholeNumbersArePlainDigits) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0"}, {7, "7"}, {67, "67"}, {100, "100"}, {99999999, "99999999"}, {-5, "-5"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(NumberText(value), text);
}

TEST(Conversions, LetterCaseIsIgnoredForAsciiOnly) {
  EXPECT_TRUE(SameIgnoringCase("WaveAudio", "waveaudio"));
  EXPECT_TRUE(SameIgnoringCase("4.WAV", "4.wav"));
  EXPECT_FALSE(SameIgnoringCase("Open", "Ope"));
  EXPECT_FALSE(SameIgnoringCase("Play", "Plaz"));
}

}  // namespace
}  // namespace runtime
