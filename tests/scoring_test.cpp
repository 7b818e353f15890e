/*
 * Checks how answers are scored, through the five labels that show the result. The running counts
 * live in the captions: the tests write the counts before an answer into Label6 to Label8, call
 * ScoreAnswer once, and read back the new counts, the percentage and the grade word. Other tests
 * let the counts grow over several calls, or ask GradeBands directly at the edges of its bands.
 */
#include "drill/scoring.h"

#include "runtime/conversions.h"

#include <gtest/gtest.h>

#include <string>

namespace drill {
namespace {

using runtime::Label;
using runtime::LabelProps;

// GoogleTest builds a new fixture for each test, so the captions start at "0" every time.
struct ScoringFixture : ::testing::Test {
  Label label6{LabelProps{.name = "Label6", .caption = "0"}, nullptr};
  Label label7{LabelProps{.name = "Label7", .caption = "0"}, nullptr};
  Label label8{LabelProps{.name = "Label8", .caption = "0"}, nullptr};
  Label label9{LabelProps{.name = "Label9", .caption = "0"}, nullptr};
  Label label10{LabelProps{.name = "Label10", .caption = "0"}, nullptr};
  // Declared after the labels because it is built from them, and members are initialised in
  // declaration order.
  Tallies tallies{label6, label7, label8, label9, label10};

  // Arguments follow the labels from Label6 to Label10. Captions are compared as text, so the
  // number's form counts too.
  void Expect(const char* questions, const char* correct, const char* wrong, const char* percentage,
              std::string_view grade) {
    EXPECT_EQ(label6.Caption(), questions);
    EXPECT_EQ(label7.Caption(), correct);
    EXPECT_EQ(label8.Caption(), wrong);
    EXPECT_EQ(label9.Caption(), percentage);
    EXPECT_EQ(label10.Caption(), grade);
  }
};

TEST_F(ScoringFixture, PercentageAndGradeAfterAnAnswer) {
  struct Case {
    int c;
    int n;
    const char* shown;
    const char* grade;
  };
  // The grade follows the rounded percentage: 179 of 200 is 89.5, shown as 90 and graded as 90.
  // Rounding is done in doubles, so exact halves may go either way: 1 of 8 (12.5) shows 13, but 29
  // of 200 (14.5) shows 14.
  const Case cases[] = {
      {1, 1, "100", "ممتاز"},         {0, 1, "0", "يحتاج إلى رعاية"},    {1, 2, "50", "مقبول"},
      {2, 3, "67", "متوسط"},          {1, 3, "33", "ضعيف جداً"},         {1, 8, "13", "يحتاج إلى رعاية"},
      {7, 8, "88", "جيد جداً"},       {9, 10, "90", "ممتاز"},             {8, 11, "73", "جيد"},
      {1, 40, "3", "يحتاج إلى رعاية"}, {23, 40, "57", "مقبول"},           {29, 200, "14", "يحتاج إلى رعاية"},
      {59, 200, "30", "ضعيف جداً"},   {179, 200, "90", "ممتاز"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.c) + " of " + std::to_string(c.n));
    // The state just before the answer that leaves c of n; the last answer was right
    // when any was.
    const Outcome last = c.c > 0 ? Outcome::Right : Outcome::Wrong;
    // For 2 of 3 the state before is 2 questions, 1 right and 1 wrong; a right answer then
    // completes it.
    const int correctBefore = last == Outcome::Right ? c.c - 1 : c.c;
    const int wrongBefore = (c.n - 1) - correctBefore;
    label6.SetCaption(runtime::NumberText(c.n - 1));
    label7.SetCaption(runtime::NumberText(correctBefore));
    label8.SetCaption(runtime::NumberText(wrongBefore));
    ScoreAnswer(last, tallies);
    Expect(runtime::NumberText(c.n).c_str(), runtime::NumberText(c.c).c_str(),
           runtime::NumberText(c.n - c.c).c_str(), c.shown, c.grade);
  }
}

// Up to 39 questions the double-precision percentage rounds as exact arithmetic does,
// halves upward (23 of 40, in the table above, is the first that does not).
TEST_F(ScoringFixture, UpToThirtyNineQuestionsEveryPercentageRoundsAsExactHalfUp) {
  for (int n = 1; n <= 39; ++n) {
    for (int c = 0; c <= n; ++c) {
      label6.SetCaption(runtime::NumberText(n - 1));
      label7.SetCaption(runtime::NumberText(c > 0 ? c - 1 : 0));
      // With c above 0 the answer to come is right, so all n - c wrong ones are already counted.
      // With c at 0 it is itself wrong, which leaves n - 1.
      label8.SetCaption(runtime::NumberText(c > 0 ? n - c : n - 1));
      ScoreAnswer(c > 0 ? Outcome::Right : Outcome::Wrong, tallies);
      // 100c/n + 1/2 over one denominator, cut to a whole number. For 1 of 8: (200 + 8) / 16 = 13.
      const int exact = (200 * c + n) / (2 * n);
      ASSERT_EQ(label9.Caption(), runtime::NumberText(exact)) << c << " of " << n;
    }
  }
}

TEST_F(ScoringFixture, RightWrongRight) {
  ScoreAnswer(Outcome::Right, tallies);
  Expect("1", "1", "0", "100", "ممتاز");
  ScoreAnswer(Outcome::Wrong, tallies);
  Expect("2", "1", "1", "50", "مقبول");
  ScoreAnswer(Outcome::Right, tallies);
  Expect("3", "2", "1", "67", "متوسط");
}

TEST_F(ScoringFixture, OnlyWrongAnswersStayAtZero) {
  for (int i = 0; i < 50; ++i) ScoreAnswer(Outcome::Wrong, tallies);
  Expect("50", "0", "50", "0", "يحتاج إلى رعاية");
}

TEST(GradeBands, LowerBoundIncludedUpperExcluded) {
  // Each band edge is tried with the whole number on it and the one just below.
  const std::pair<double, std::string_view> cases[] = {
      {100, "ممتاز"}, {90, "ممتاز"},     {89, "جيد جداً"}, {80, "جيد جداً"},
      {79, "جيد"},    {70, "جيد"},       {69, "متوسط"},    {60, "متوسط"},
      {59, "مقبول"},  {50, "مقبول"},     {49, "ضعيف"},     {40, "ضعيف"},
      {39, "ضعيف جداً"}, {30, "ضعيف جداً"}, {29, "يحتاج إلى رعاية"}, {0, "يحتاج إلى رعاية"},
  };
  for (const auto& [x, word] : cases) EXPECT_EQ(GradeBands(x), word) << x;
}

TEST(GradeBands, VeryEndsInAlefWithFathatan) {
  for (std::string_view word : {GradeBands(85), GradeBands(35)}) {
    // U+0627 U+064B in UTF-8.
    ASSERT_GE(word.size(), 4u);
    // Two characters of two bytes each. The size check above keeps size() - 4 from wrapping round.
    EXPECT_EQ(word.substr(word.size() - 4), "\xD8\xA7\xD9\x8B");
  }
}

}  // namespace
}  // namespace drill
