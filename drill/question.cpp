/*
 * Draws a number in two parts, a last digit and a leading part whose range depends on a randomly
 * chosen table row, then joins them as text in the sentence label.
 */
#include "drill/question.h"

#include "runtime/conversions.h"

#include <cmath>

namespace drill {
namespace {

// The whole part of r × m; with r below 1 it stays below m.
std::int64_t WholePartOf(double r, std::int64_t m) {
  return static_cast<std::int64_t>(std::floor(r * static_cast<double>(m)));
}

}  // namespace

void NewQuestion(runtime::RandomSource& random, const QuestionLabels& labels, QuestionRun run) {
  random.Reseed();
  const std::int64_t lastDigit = WholePartOf(random.Next(), 10);
  const std::int64_t rowDigit = WholePartOf(random.Next(), 10);
  labels.lastDigit.SetCaption(runtime::NumberText(lastDigit));
  const std::int64_t leadingPart = WholePartOf(random.Next(), LeadingPartTable[rowDigit]);
  labels.leadingPart.SetCaption(runtime::NumberText(leadingPart));
  if (run == QuestionRun::StartUp && runtime::ToNumber(labels.leadingPart.Caption()) == 0.0) {
    labels.leadingPart.SetCaption("");
  }
  // Reading the caption back carries the blank over: leading part 0 with last digit 7 reads 7 at
  // start-up, 07 later.
  labels.sentence.SetCaption("العدد " + labels.leadingPart.Caption() +
                             runtime::NumberText(lastDigit) + " هو");
}

}  // namespace drill
