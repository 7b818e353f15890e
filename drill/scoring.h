#pragma once

#include "runtime/control.h"

#include <string_view>

namespace drill {

enum class Outcome { Right, Wrong };

// The captions that hold the score.
struct Tallies {
  runtime::Label& questions;   // Label6
  runtime::Label& correct;     // Label7
  runtime::Label& wrong;       // Label8
  runtime::Label& percentage;  // Label9
  runtime::Label& grade;       // Label10
};

// The grade word for the percentage as shown, a whole number.
std::string_view GradeBands(double shownPercentage);

// Counts one answer and brings the percentage and the grade word up to date.
void ScoreAnswer(Outcome outcome, const Tallies& tallies);

}  // namespace drill
