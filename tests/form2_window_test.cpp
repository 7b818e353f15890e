// Form2's window as the pupil sees it, on the offscreen platform: the stored layout
// drawn by the binding, with the drill's own handlers behind it.
#include "drill/form2.h"
#include "qt/form_window.h"
#include "tests/qt_test_support.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QTest>
#include <QToolTip>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qtrt {
namespace {

std::string Describe(const QColor& c) {
  return std::to_string(c.red()) + "," + std::to_string(c.green()) + "," + std::to_string(c.blue());
}

class Form2WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<drill::Form2>(platform_.platform);
    window_ = std::make_unique<FormWindow>(*form_);
    form_->Load();
    window_->ShowOnScreen();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  }

  QWidget* Child(const char* name) const { return window_->findChild<QWidget*>(name); }
  QString FocusName() const {
    QWidget* focus{QApplication::focusWidget()};
    return focus == nullptr ? QString{"none"} : focus->objectName();
  }
  void Key(Qt::Key key) { QTest::keyClick(window_->windowHandle(), key); }
  std::string Caption(const char* label) { return form_->GetLabel(label).Caption(); }

  testing::TestPlatform platform_;
  std::unique_ptr<drill::Form2> form_;
  std::unique_ptr<FormWindow> window_;
};

TEST_F(Form2WindowTest, EveryVisibleControlStandsAtItsPlaceInItsFont) {
  const struct {
    const char* name;
    QRect geometry;
    int pixelSize;  // 0: no text of its own
  } cases[] = {
      {"Frame1", {584, 70, 193, 89}, 24},   {"Frame2", {376, 70, 193, 89}, 24},
      {"Frame3", {168, 70, 193, 89}, 24},   {"Frame4", {8, 70, 145, 81}, 24},
      {"Frame5", {8, 158, 145, 129}, 24},   {"Label6", {16, 32, 161, 41}, 37},
      {"Label7", {16, 32, 161, 41}, 37},    {"Label8", {16, 32, 161, 41}, 37},
      {"Label9", {16, 32, 113, 41}, 37},    {"Label10", {8, 32, 129, 81}, 35},
      {"Label5", {144, 168, 577, 105}, 96}, {"Label17", {96, 288, 601, 65}, 64},
      {"Command1", {444, 400, 241, 89}, 48}, {"Command2", {108, 400, 241, 89}, 48},
      {"Command5", {344, 6, 105, 49}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget* view{Child(c.name)};
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->geometry(), c.geometry);
    if (c.pixelSize == 0) continue;
    const QFontInfo font{view->font()};
    EXPECT_EQ(font.pixelSize(), c.pixelSize);
    EXPECT_TRUE(font.bold());
  }
  for (const char* hidden : {"Label1", "Label2", "Label11", "Label18", "Label20", "Image1"}) {
    EXPECT_FALSE(Child(hidden)->isVisible()) << hidden;
  }
}

TEST_F(Form2WindowTest, ControlsShowTheirStoredColours) {
  const struct {
    const char* what;
    QPoint at;
    QColor colour;
  } cases[] = {
      {"Command1 face", {450, 480}, {255, 128, 128}},
      {"Command2 face", {340, 410}, {255, 128, 128}},
      {"Command5 face, left of its picture", {350, 30}, {255, 0, 255}},
      {"Command5 face, right of its picture", {443, 30}, {255, 0, 255}},
      {"Label6", {604, 105}, {255, 192, 128}},
      {"Label7", {396, 105}, {255, 192, 128}},
      {"Label8", {188, 105}, {255, 192, 128}},
      {"Label9", {28, 105}, {255, 192, 128}},
      {"Label10", {20, 260}, {255, 192, 128}},
      {"Frame1", {590, 150}, {192, 64, 0}},
      {"Frame2", {382, 150}, {192, 64, 0}},
      {"Frame3", {174, 150}, {192, 64, 0}},
      {"Frame4", {12, 140}, {255, 128, 255}},
      {"Frame5", {12, 280}, {255, 128, 255}},
      {"Label17's box", {100, 292}, {0, 0, 0}},
      {"beyond the stored area", {796, 570}, {0, 0, 0}},
  };
  const QImage shot{window_->grab().toImage()};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Describe(shot.pixelColor(c.at)), Describe(c.colour));
  }
  // The picture stands whole in the middle of the exit button's face.
  const QImage face{Child("Command5")->grab().toImage()};
  int picture{0};
  for (int y = 0; y < face.height(); ++y) {
    for (int x = 0; x < face.width(); ++x) {
      const QColor c{face.pixelColor(x, y)};
      if (c != QColor{255, 0, 255} && x > 3 && y > 3 && x < face.width() - 4 &&
          y < face.height() - 4) {
        ++picture;
        EXPECT_GE(x, (105 - 77) / 2);
        EXPECT_LT(x, (105 - 77) / 2 + 77);
      }
    }
  }
  EXPECT_GT(picture, 100);
}

// Each caption is drawn in its own colour: solid strokes of that exact colour, more
// than stray edge pixels could make.
TEST_F(Form2WindowTest, CaptionsShowInTheirColours) {
  const struct {
    const char* name;
    QColor text;
  } cases[] = {
      {"Frame1", {128, 255, 255}}, {"Frame3", {128, 255, 255}}, {"Frame4", {192, 0, 0}},
      {"Frame5", {192, 0, 0}},     {"Label5", {0, 255, 0}},      {"Label17", {255, 255, 255}},
      {"Label6", {0, 0, 0}},       {"Command1", {0, 0, 0}},      {"Command2", {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage image{Child(c.name)->grab().toImage()};
    int strokes{0};
    // Inside the edges, which may be black or white themselves.
    for (int y{3}; y < image.height() - 3; ++y) {
      for (int x{3}; x < image.width() - 3; ++x) strokes += image.pixelColor(x, y) == c.text;
    }
    EXPECT_GT(strokes, 40);
  }
}

TEST_F(Form2WindowTest, TheExitButtonSaysWhatItDoes) {
  QWidget* exit{Child("Command5")};
  const QPoint at{exit->rect().center()};
  QHelpEvent help{QEvent::ToolTip, at, exit->mapToGlobal(at)};
  QApplication::sendEvent(exit, &help);
  EXPECT_EQ(QToolTip::text(), QString::fromUtf8("اضغط هنا للخروج من البرنامج"));
}

TEST_F(Form2WindowTest, Frame5StandsInFrontOfLabel5sLeftEnd) {
  EXPECT_EQ(window_->childAt(QPoint{150, 200})->objectName(), "Frame5");
  EXPECT_EQ(window_->childAt(QPoint{160, 200})->objectName(), "Label5");
  // Image1 behind every label, every label behind every frame and button.
  const QObjectList stack{window_->children()};
  const auto depth = [&](const char* name) { return stack.indexOf(Child(name)); };
  for (const char* label : {"Label5", "Label17", "Label1", "Label2", "Label11", "Label18"}) {
    EXPECT_LT(depth("Image1"), depth(label)) << label;
    for (const char* front : {"Frame1", "Frame5", "Command1", "Command5"}) {
      EXPECT_LT(depth(label), depth(front)) << label << " " << front;
    }
  }
}

// The longest grade word takes two lines in its box, as it did with the original faces;
// the stand-in font's own line spacing would push the second line out of the box.
TEST_F(Form2WindowTest, TheLongestGradeWordFitsItsBoxOnTwoLines) {
  // The rows of ink in Label10, as runs from the first row to the last.
  const auto inkRuns = [this](const char* caption) {
    form_->GetLabel("Label10").SetCaption(caption);
    const QImage image{Child("Label10")->grab().toImage()};
    std::vector<std::pair<int, int>> runs;
    for (int y{2}; y < image.height() - 2; ++y) {
      bool ink{false};
      for (int x{2}; x < image.width() - 2 && !ink; ++x) ink = image.pixelColor(x, y).lightness() < 96;
      if (!ink) continue;
      if (!runs.empty() && runs.back().second == y - 1) {
        runs.back().second = y;
      } else {
        runs.emplace_back(y, y);
      }
    }
    return runs;
  };
  const auto alone = inkRuns("رعاية");
  const auto both = inkRuns("يحتاج إلى رعاية");
  ASSERT_EQ(alone.size(), 1U);
  ASSERT_EQ(both.size(), 2U);
  // The second line is as tall as the word drawn on a line of its own: nothing is cut.
  EXPECT_EQ(both[1].second - both[1].first, alone[0].second - alone[0].first);
}

TEST_F(Form2WindowTest, TabGoesCommand2Command1Command5AndRound) {
  EXPECT_EQ(FocusName(), "Command2");
  for (const char* next : {"Command1", "Command5", "Command2"}) {
    Key(Qt::Key_Tab);
    EXPECT_EQ(FocusName(), next);
  }
}

TEST_F(Form2WindowTest, EnterTwiceAnswersOnceAndNeverReachesTheExitButton) {
  Key(Qt::Key_Return);  // Command2, which has the focus
  EXPECT_EQ(Caption("Label6"), "1");
  EXPECT_FALSE(form_->GetButton("Command2").Enabled());
  EXPECT_EQ(FocusName(), "none");

  Key(Qt::Key_Return);  // Command1, the default button, is locked too
  Key(Qt::Key_Space);
  EXPECT_EQ(Caption("Label6"), "1");
  EXPECT_TRUE(form_->GetButton("Command5").Enabled());
  EXPECT_FALSE(form_->Ended());

  platform_.clock.Advance(runtime::Milliseconds{2500});  // the next question
  EXPECT_TRUE(form_->GetButton("Command1").Enabled());
  Key(Qt::Key_Return);  // with no focus, the default button
  EXPECT_EQ(Caption("Label6"), "2");
}

TEST_F(Form2WindowTest, HoverMarkStaysUntilThePointerReachesTheBareForm) {
  QWindow* window{window_->windowHandle()};
  const auto face = [&] { return form_->GetButton("Command1").BackColor(); };
  QTest::mouseMove(window, QPoint{500, 440});  // over Command1
  QTest::mouseMove(window, QPoint{501, 440});
  EXPECT_EQ(face(), drill::HoverColour);
  QTest::mouseMove(window, QPoint{400, 320});  // over Label17
  EXPECT_EQ(face(), drill::HoverColour);
  QTest::mouseMove(window, QPoint{790, 560});  // the bare form
  EXPECT_EQ(face(), drill::RestColour);
}

}  // namespace
}  // namespace qtrt
