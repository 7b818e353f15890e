#pragma once

#include "runtime/control.h"
#include "runtime/random_source.h"

#include <array>
#include <cstdint>

namespace drill {

// The multiplier M of the leading part for each row digit. Rows 0, 6 and 9 repeat the
// sizes of rows 2, 5 and 4, and no row is a million, so a leading part of six digits or
// more comes only from rows 7 and 8.
inline constexpr std::array<std::int64_t, 10> LeadingPartTable{
    100, 10, 100, 1000, 10000, 100000, 100000, 10000000, 100000000, 10000};

enum class QuestionRun { StartUp, Later };

// The captions that hold a question.
struct QuestionLabels {
  runtime::Label& lastDigit;    // Label1
  runtime::Label& leadingPart;  // Label2
  runtime::Label& sentence;     // Label17
};

// Draws a new number and puts it on the screen. Only at start-up is a zero leading part
// written as nothing.
void NewQuestion(runtime::RandomSource& random, const QuestionLabels& labels, QuestionRun run);

}  // namespace drill
