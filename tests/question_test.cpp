/*
 * Checks how a question is made from three random draws: the first gives the last digit, the
 * second picks a row of LeadingPartTable, and the third, times that row's value and cut to a whole
 * number, gives the leading part. NewQuestion writes the two parts and the joined sentence into
 * three labels, which the tests read back. Scripted draws pin exact results and edges; a long run
 * with the real generator checks that every row and digit turns up.
 */
#include "drill/question.h"

#include "runtime/conversions.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace drill {
namespace {

using runtime::Label;
using runtime::LabelProps;

const double kJustBelowOne = std::nextafter(1.0, 0.0);

// r for a wanted digit d: the middle of its tenth.
double DigitDraw(int digit) { return (digit + 0.5) / 10; }

struct QuestionFixture : ::testing::Test {
  Label label1{LabelProps{.name = "Label1", .caption = "1"}, nullptr};
  Label label2{LabelProps{.name = "Label2", .caption = "2"}, nullptr};
  Label label17{LabelProps{.name = "Label17", .caption = "العدد                 هو "}, nullptr};
  QuestionLabels labels{label1, label2, label17};

  // Also checks what one question consumes: all three scripted draws and a single reseed.
  void Draw(QuestionRun run, double r1, double r2, double r3) {
    runtime::ScriptedRandom random{r1, r2, r3};
    NewQuestion(random, labels, run);
    EXPECT_EQ(random.Left(), 0u);
    EXPECT_EQ(random.Reseeds(), 1);
  }
};

TEST_F(QuestionFixture, WorkedExamples) {
  struct Case {
    QuestionRun run;
    int row;
    double r3;
    const char* leadingPart;
    const char* sentence;
  };
  // With r3 at 0.00375, row 4 gives 10000 * 0.00375 = 37.5, cut to 37 and not rounded to 38. Row 1
  // gives 10 * 0.05 = 0.5, cut to 0, which start-up shows as nothing and later questions as "0".
  const Case cases[] = {
      {QuestionRun::StartUp, 2, 0.4567, "45", "العدد 457 هو"},
      {QuestionRun::Later, 2, 0.4567, "45", "العدد 457 هو"},
      {QuestionRun::StartUp, 4, 0.00375, "37", "العدد 377 هو"},
      {QuestionRun::Later, 4, 0.00375, "37", "العدد 377 هو"},
      {QuestionRun::StartUp, 1, 0.05, "", "العدد 7 هو"},
      {QuestionRun::Later, 1, 0.05, "0", "العدد 07 هو"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sentence);
    Draw(c.run, DigitDraw(7), DigitDraw(c.row), c.r3);
    EXPECT_EQ(label1.Caption(), "7");
    EXPECT_EQ(label2.Caption(), c.leadingPart);
    EXPECT_EQ(label17.Caption(), c.sentence);
  }
}

TEST_F(QuestionFixture, EveryRowAtBothEnds) {
  // Each is its row's table value less one, for example 99 for 100, as a draw just below 1 never
  // reaches the full value.
  const std::array<const char*, 10> largest{"99",    "9",       "99",       "999", "9999",
                                            "99999", "99999", "9999999", "99999999", "9999"};
  for (int row = 0; row < 10; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    Draw(QuestionRun::Later, 0.0, DigitDraw(row), 0.0);
    EXPECT_EQ(label2.Caption(), "0");
    EXPECT_EQ(label17.Caption(), "العدد 00 هو");
    Draw(QuestionRun::Later, kJustBelowOne, DigitDraw(row), kJustBelowOne);
    EXPECT_EQ(label1.Caption(), "9");
    EXPECT_EQ(label2.Caption(), largest[row]);
    EXPECT_EQ(label17.Caption(), std::string{"العدد "} + largest[row] + "9 هو");
  }
}

TEST_F(QuestionFixture, RowDigitsAtTheEdgesOfTheirTenths) {
  // r2 just below 0.1 is still row 0 (100), r2 of 0.1 is row 1 (10).
  Draw(QuestionRun::Later, 0.0, std::nextafter(0.1, 0.0), kJustBelowOne);
  EXPECT_EQ(label2.Caption(), "99");
  Draw(QuestionRun::Later, 0.0, 0.1, kJustBelowOne);
  EXPECT_EQ(label2.Caption(), "9");
}

TEST_F(QuestionFixture, ZeroLeadingPartIsEmptyOnlyAtStartUp) {
  Draw(QuestionRun::StartUp, DigitDraw(0), DigitDraw(8), 0.0);
  EXPECT_EQ(label1.Caption(), "0");
  EXPECT_EQ(label2.Caption(), "");
  EXPECT_EQ(label17.Caption(), "العدد 0 هو");
  Draw(QuestionRun::Later, DigitDraw(0), DigitDraw(8), 0.0);
  EXPECT_EQ(label2.Caption(), "0");
  EXPECT_EQ(label17.Caption(), "العدد 00 هو");
}

// The real generator, watched: which row each question drew from.
class WatchedRandom final : public runtime::RandomSource {
 public:
  void Reseed() override {
    inner_.Reseed();
    draw_ = 0;
  }
  double Next() override {
    const double value = inner_.Next();
    EXPECT_GE(value, 0.0);
    EXPECT_LT(value, 1.0);
    // The second draw after a reseed picks the row; the count is tested before it goes up, so 1
    // means the second. A draw of 0.37 gives row 3.
    if (draw_++ == 1) lastRow = static_cast<int>(value * 10);
    return value;
  }
  int lastRow{-1};

 private:
  runtime::ClockSeededRandom inner_;
  int draw_{0};
};

TEST_F(QuestionFixture, RealDrawsCoverEveryRowAndDigitWithinBounds) {
  WatchedRandom random;
  std::array<int, 10> rows{};
  std::array<int, 10> digits{};
  for (int i = 0; i < 20000; ++i) {
    NewQuestion(random, labels, QuestionRun::Later);
    ASSERT_EQ(label1.Caption().size(), 1u);
    const int digit = label1.Caption()[0] - '0';
    ASSERT_GE(digit, 0);
    ASSERT_LE(digit, 9);
    ++digits[digit];
    ++rows[random.lastRow];
    // Later questions write "0" for a zero leading part, so the caption holds a number to read
    // even then.
    const double leading = *runtime::ToNumber(label2.Caption());
    ASSERT_LT(leading, static_cast<double>(LeadingPartTable[random.lastRow]));
    // Rows 7 and 8 reach seven and eight digits, the rest at most five.
    if (random.lastRow != 7 && random.lastRow != 8) {
      ASSERT_LT(leading, 1000000.0);
    }
    ASSERT_EQ(label2.Caption(), runtime::NumberText(static_cast<std::int64_t>(leading)));
  }
  // About 2000 hits each are expected from 20000 questions, so a zero points to a row or digit
  // that can't be reached.
  for (int i = 0; i < 10; ++i) {
    EXPECT_GT(rows[i], 0) << "row " << i;
    EXPECT_GT(digits[i], 0) << "digit " << i;
  }
}

}  // namespace
}  // namespace drill
