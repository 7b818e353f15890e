/*
 * Keeps the score in the captions themselves: an answer raises two counts by reading and rewriting
 * their labels, and the percentage and grade follow from the new counts.
 */
#include "drill/scoring.h"

#include "runtime/conversions.h"

#include <cmath>
#include <cstdint>

namespace drill {
namespace {

void CountOne(runtime::Label& count) {
  const double next = runtime::LeadingNumber(count.Caption()) + 1;
  count.SetCaption(runtime::NumberText(static_cast<std::int64_t>(next)));
}

double NumberIn(const runtime::Label& label) {
  return runtime::ToNumber(label.Caption()).value_or(0.0);
}

}  // namespace

std::string_view GradeBands(double x) {
  if (x >= 90) return "ممتاز";
  if (x >= 80) return "جيد جداً";
  if (x >= 70) return "جيد";
  if (x >= 60) return "متوسط";
  if (x >= 50) return "مقبول";
  if (x >= 40) return "ضعيف";
  if (x >= 30) return "ضعيف جداً";
  return "يحتاج إلى رعاية";
}

void ScoreAnswer(Outcome outcome, const Tallies& tallies) {
  CountOne(outcome == Outcome::Right ? tallies.correct : tallies.wrong);
  // Must precede the division, so that the first answer divides by 1, not 0.
  CountOne(tallies.questions);
  // Divide first, then scale, each rounded to double: 23 of 40 gives 57.49999999999999.
  const double q = NumberIn(tallies.correct) / NumberIn(tallies.questions);
  const double p = q * 100;
  const double w = std::floor(p);
  // A half rounds up: 1 of 8 is 12.5 and shows 13.
  const double shown = (p - w >= 0.5) ? w + 1 : w;
  tallies.percentage.SetCaption(runtime::NumberText(static_cast<std::int64_t>(shown)));
  // Grades the rounded figure: 43 of 48 is 89.58, shows 90 and earns the top word.
  tallies.grade.SetCaption(std::string{GradeBands(NumberIn(tallies.percentage))});
}

}  // namespace drill
