/*
 * Checks the fixed data of one form's layout without creating any control. Each test reads
 * Form2Layout() and looks at it from another side: unique names, containment, fonts, which timer
 * starts enabled and one exact caption. Labels refer to their frame by name alone, so a misspelt
 * container shows up here as a failed lookup.
 */
#include "drill/layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace drill {
namespace {

TEST(Form2Layout, HoldsFortyNineControlsWithDistinctNames) {
  const auto& layout = Form2Layout();
  std::set<std::string> names;
  for (const auto& c : layout.frames) names.insert(c.name);
  for (const auto& c : layout.labels) names.insert(c.name);
  for (const auto& c : layout.buttons) names.insert(c.name);
  for (const auto& c : layout.images) names.insert(c.name);
  for (const auto& c : layout.timers) names.insert(c.name);
  for (const auto& c : layout.players) names.insert(c.name);
  // A name used twice, even by controls of two kinds, makes the set smaller than the sum of the
  // lists below.
  EXPECT_EQ(names.size(), 49u);
  EXPECT_EQ(layout.frames.size() + layout.labels.size() + layout.buttons.size() +
                layout.images.size() + layout.timers.size() + layout.players.size(),
            49u);
}

TEST(Form2Layout, TalliesLieInsideTheirFrames) {
  const auto& layout = Form2Layout();
  int framed = 0;
  for (const auto& label : layout.labels) {
    if (label.container.empty()) continue;
    ++framed;
    const auto frame = std::find_if(layout.frames.begin(), layout.frames.end(),
                                    [&](const auto& f) { return f.name == label.container; });
    ASSERT_NE(frame, layout.frames.end()) << label.name;
    // A framed label's position counts from its frame's corner, so its right edge is compared with
    // the frame's width alone.
    EXPECT_LE(label.bounds.left + label.bounds.width, frame->bounds.width) << label.name;
    EXPECT_LE(label.bounds.top + label.bounds.height, frame->bounds.height) << label.name;
  }
  EXPECT_EQ(framed, 5);
}

TEST(Form2Layout, EveryFontSizeIsAWholeNumberOfPixels) {
  const auto& layout = Form2Layout();
  std::vector<runtime::Font> fonts;
  for (const auto& c : layout.frames) fonts.push_back(c.font);
  for (const auto& c : layout.labels) fonts.push_back(c.font);
  for (const auto& c : layout.buttons) fonts.push_back(c.font);
  for (const auto& font : fonts) {
    // At 96 dots per inch a point is 4/3 of a pixel: 15.75 gives exactly 21, while 16 would give
    // 21.33 and fail.
    const double pixels = font.size * 4 / 3;
    EXPECT_EQ(pixels, std::round(pixels)) << font.name << " " << font.size;
    EXPECT_TRUE(font.bold);
    EXPECT_EQ(font.charset, 178);
  }
}

TEST(Form2Layout, OnlyTheOpeningTimerRunsAtStart) {
  for (const auto& timer : Form2Layout().timers) {
    EXPECT_EQ(timer.enabled, timer.name == "Timer11") << timer.name;
  }
}

TEST(Form2Layout, QuestionSentenceIsStoredWithSeventeenSpaces) {
  const auto& labels = Form2Layout().labels;
  const auto label17 = std::find_if(labels.begin(), labels.end(),
                                    [](const auto& l) { return l.name == "Label17"; });
  ASSERT_NE(label17, labels.end());
  EXPECT_EQ(label17->caption, "العدد" + std::string(17, ' ') + "هو ");
}

}  // namespace
}  // namespace drill
