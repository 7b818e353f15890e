/*
 * Checks a shown FormWindow against the form it draws, with a fresh pair for each fixture test.
 * The fixture makes the form with a log of its events, wraps it in a window and waits until that
 * window is exposed and active, which the key and focus checks need. Tests then send input or a
 * close request and read the log, or compare geometry, fonts, focus and grabbed pixels with the
 * stored layout. Taking the log also empties it.
 */
#include "qt/form_window.h"

#include "qt/twips.h"
#include "tests/qt_test_support.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QHelpEvent>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QToolTip>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace qtrt {
namespace {

using testing::EventLog;
using testing::TestPlatform;
using Events = std::vector<std::string>;

const QColor kBlack{0, 0, 0};
const QColor kWhite{255, 255, 255};
const QColor kLight{192, 192, 192};
const QColor kShadow{128, 128, 128};
const QColor kRest{255, 128, 128};
const QColor kMagenta{255, 0, 255};
const QColor kFrameBack{192, 64, 0};
const QColor kTallyBack{255, 192, 128};

// Spells a colour as "r,g,b", so that a failed comparison prints readable numbers; alpha is left
// out.
std::string Describe(const QColor& c) {
  return std::to_string(c.red()) + "," + std::to_string(c.green()) + "," + std::to_string(c.blue());
}

// Counts the paint events of every widget in a window.
class PaintCounter final : public QObject {
 public:
  // Watches the widgets that exist now; a child added later would go unseen. Qt drops the filters
  // when the counter is destroyed, so it may go before the window.
  explicit PaintCounter(QWidget& window) {
    for (QWidget* child : window.findChildren<QWidget*>()) child->installEventFilter(this);
    window.installEventFilter(this);
  }
  std::set<QString> Painted() const { return painted_; }
  void Clear() { painted_.clear(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted_.insert(watched->objectName());
    // False passes the event on, so the watched widget still paints itself.
    return false;
  }

 private:
  std::set<QString> painted_;
};

// Members are destroyed in reverse order of declaration, so the window goes before the form it was
// built on, and the form before the log and platform it was made with. Keep that order when adding
// members.
class FormWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = MakeTestForm(platform_, log_);
    window_ = std::make_unique<FormWindow>(*form_);
    window_->ShowOnScreen();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  }

  QWidget* Child(const char* name) const { return window_->findChild<QWidget*>(name); }
  QWindow* Handle() const { return window_->windowHandle(); }
  runtime::CommandButton& Button(const char* name) { return form_->GetButton(name); }
  QColor PixelAt(QPoint at) const { return window_->grab().toImage().pixelColor(at); }
  QString FocusName() const {
    QWidget* focus{QApplication::focusWidget()};
    return focus == nullptr ? QString{"none"} : focus->objectName();
  }
  // Sends the key to the window rather than to a widget, so Qt picks the receiver from the current
  // focus, including the case where nothing has it.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Handle(), key, modifiers);
  }

  TestPlatform platform_;
  EventLog log_;
  std::unique_ptr<runtime::Form> form_;
  std::unique_ptr<FormWindow> window_;
};

// At 15 twips to a pixel the turning point lies between 7 and 8: 7 / 15 = 0.47 gives 0, 8 / 15 =
// 0.53 gives 1. Likewise 1433 / 15 = 95.53 gives 96, where cutting off the fraction would give 95.
TEST(TwipsTest, RoundToTheNearestPixel) {
  const struct {
    int twips;
    int pixels;
  } cases[] = {{0, 0}, {7, 0}, {8, 1}, {15, 1}, {113, 8}, {1433, 96}, {6653, 444}, {11880, 792}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.twips);
    EXPECT_EQ(TwipsToPixels(c.twips), c.pixels);
  }
}

TEST_F(FormWindowTest, WindowIsFramelessFullScreenRightToLeftWithTheCaption) {
  EXPECT_EQ(window_->geometry(), QGuiApplication::primaryScreen()->geometry());
  EXPECT_TRUE(window_->isFullScreen());
  EXPECT_TRUE(window_->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(window_->layoutDirection(), Qt::RightToLeft);
  EXPECT_EQ(window_->windowTitle(), QString::fromUtf8("نافذة الاختبار"));
}

// Geometry is relative to the parent. LabelIn at (16, 32) in FrameA at (201, 10) therefore stands
// at (217, 42) in the window, which is where the colour test probes its border.
TEST_F(FormWindowTest, ControlsStandAtTheirStoredPlacesInPixels) {
  const struct {
    const char* name;
    const char* parent;
    QRect geometry;
    bool visible;
  } cases[] = {
      {"FrameA", "FormT", {201, 10, 180, 100}, true},
      {"LabelIn", "FrameA", {16, 32, 145, 41}, true},
      {"LabelBack", "FormT", {10, 80, 300, 60}, true},
      {"LabelOnImage", "FormT", {16, 202, 40, 20}, true},
      {"LabelRight", "FormT", {100, 240, 200, 40}, true},
      {"LabelHidden", "FormT", {300, 240, 80, 40}, false},
      {"ImageA", "FormT", {10, 200, 12, 8}, true},
      {"ButtonA", "FormT", {201, 120, 100, 60}, true},
      {"ButtonB", "FormT", {10, 10, 100, 40}, true},
      {"ButtonC", "FormT", {120, 10, 67, 40}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget* view{Child(c.name)};
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget()->objectName(), c.parent);
    EXPECT_EQ(view->geometry(), c.geometry);
    EXPECT_EQ(view->isVisible(), c.visible);
  }
}

TEST_F(FormWindowTest, FontsAreBoldAtPointsTimesFourThirdsInAnArabicFamily) {
  const struct {
    const char* name;
    int pixelSize;
  } cases[] = {{"LabelIn", 37}, {"LabelBack", 21}, {"FrameA", 24}, {"ButtonA", 24}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QFont font{Child(c.name)->font()};
    EXPECT_EQ(font.pixelSize(), c.pixelSize);
    EXPECT_EQ(font.weight(), QFont::Bold);
    EXPECT_FALSE(font.italic());
    // QFont repeats what was asked for; QFontInfo tells what the font system really supplied, so a
    // substituted family or an unmatched size shows up here.
    const QFontInfo used{font};
    EXPECT_EQ(used.pixelSize(), c.pixelSize);
    EXPECT_TRUE(used.bold());
    EXPECT_TRUE(QFont::substitutes("Arabic Transparent").contains(used.family(), Qt::CaseInsensitive))
        << used.family().toStdString();
  }
}

// Points are window coordinates worked out from the stored places. ButtonA starts at (201, 120)
// and is 100 by 60, so its last pixel is (300, 179). The focused ButtonB has a one-pixel outline,
// which moves its raised edge in to (11, 11). ButtonC is 67 by 40 at (120, 10) and its picture 12
// by 8: (67 - 12) / 2 = 27 rounded down and (40 - 8) / 2 = 16, so the picture runs from (147, 26)
// to (158, 33).
TEST_F(FormWindowTest, ControlsPaintTheirStoredColoursAndEdges) {
  const struct {
    QPoint at;
    QColor colour;
    const char* what;
  } cases[] = {
      {{390, 290}, kBlack, "the bare form"},
      {{20, 100}, kBlack, "a transparent label shows the form"},
      {{210, 90}, kFrameBack, "frame background"},
      {{221, 62}, kTallyBack, "label background"},
      {{217, 42}, kShadow, "label border, outer top-left"},
      {{218, 43}, kBlack, "label border, inner top-left"},
      {{361, 82}, kWhite, "label border, outer bottom-right"},
      {{360, 81}, kLight, "label border, inner bottom-right"},
      {{11, 201}, QColor{255, 0, 0}, "image at its own size from its corner"},
      {{205, 170}, kRest, "button face"},
      {{201, 120}, kWhite, "raised edge, outer top-left"},
      {{202, 121}, kLight, "raised edge, inner top-left"},
      {{300, 179}, kBlack, "raised edge, outer bottom-right"},
      {{299, 178}, kShadow, "raised edge, inner bottom-right"},
      {{10, 10}, kBlack, "outline of the focused button"},
      {{11, 11}, kWhite, "raised edge inside the outline"},
      {{18, 18}, kRest, "face of the focused button"},
      {{146, 26}, kMagenta, "face left of the picture"},
      {{147, 26}, QColor{255, 255, 0}, "picture, top-left corner"},
      {{158, 33}, QColor{255, 255, 0}, "picture, bottom-right corner"},
      {{159, 33}, kMagenta, "face right of the picture"},
      {{147, 25}, kMagenta, "face above the picture"},
      {{150, 29}, QColor{255, 0, 0}, "picture, left half"},
      {{155, 29}, QColor{0, 0, 255}, "picture, right half"},
  };
  const QImage shot{window_->grab().toImage()};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Describe(shot.pixelColor(c.at)), Describe(c.colour));
  }
}

// The first three points each lie in two overlapping controls: (250, 100) is inside FrameA, which
// ends at row 109, and LabelBack, which begins at row 80. childAt tells which control is in front
// for the mouse; the pixels checked at the end tell which is painted on top.
TEST_F(FormWindowTest, FramesAndButtonsStackInFrontOfLabelsAndLabelsInFrontOfTheImage) {
  const struct {
    QPoint at;
    const char* front;
  } cases[] = {
      {{250, 100}, "FrameA"},        // over LabelBack
      {{250, 130}, "ButtonA"},       // over LabelBack
      {{18, 204}, "LabelOnImage"},   // over ImageA
      {{11, 201}, "ImageA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.front);
    QWidget* front{window_->childAt(c.at)};
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->objectName(), c.front);
  }
  EXPECT_EQ(Describe(PixelAt({18, 204})), Describe(QColor{255, 128, 255}));
  EXPECT_EQ(Describe(PixelAt({250, 100})), Describe(kFrameBack));
}

// Columns of a widget's picture holding `colour`, as [first, last]; {-1, -1} if none.
std::pair<int, int> ColumnsOf(const QImage& image, const QColor& colour) {
  int first{-1};
  int last{-1};
  for (int x = 0; x < image.width(); ++x) {
    for (int y = 0; y < image.height(); ++y) {
      if (image.pixelColor(x, y) == colour) {
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
  }
  return {first, last};
}

TEST_F(FormWindowTest, LabelTextStandsAsItsAlignmentSays) {
  const QImage right{Child("LabelRight")->grab().toImage()};
  const auto [rightFirst, rightLast] = ColumnsOf(right, kBlack);
  ASSERT_GE(rightFirst, 0);
  // The label is 200 wide, so the text must lie wholly right of column 100 and reach column 192 or
  // beyond.
  EXPECT_GT(rightFirst, right.width() / 2);
  EXPECT_GE(rightLast, right.width() - 8);

  // Inside the border, whose inner line is black too.
  const QImage centred{Child("LabelIn")->grab().toImage().copy(QRect{2, 2, 141, 37})};
  const auto [first, last] = ColumnsOf(centred, kBlack);
  ASSERT_GE(first, 0);
  // The cropped picture is 141 wide, so the middle of the ink must fall between 67.5 and 73.5.
  EXPECT_NEAR((first + last) / 2.0, centred.width() / 2.0, 3.0);
}

TEST_F(FormWindowTest, FrameCaptionBreaksTheEtchedLineAtTheRightEnd) {
  QWidget* frame{Child("FrameA")};
  const QImage image{frame->grab().toImage()};
  const QColor caption{128, 255, 255};
  // Only the top 30 rows are searched, which leaves out the child label starting at row 32.
  const auto [first, last] = ColumnsOf(image.copy(0, 0, image.width(), 30), caption);
  ASSERT_GE(first, 0);
  EXPECT_GT(first, image.width() / 2);
  EXPECT_GE(last, image.width() - 12);

  int line{-1};
  // Column 4 is well left of the caption, so going down it, the first pixel that is not background
  // belongs to the etched line.
  for (int y = 0; y < image.height() && line < 0; ++y) {
    if (image.pixelColor(4, y) != kFrameBack) line = y;
  }
  ASSERT_GT(line, 0);
  EXPECT_EQ(Describe(image.pixelColor(4, line)), Describe(kShadow));
  EXPECT_EQ(Describe(image.pixelColor(4, line + 1)), Describe(kWhite));
  EXPECT_EQ(Describe(image.pixelColor(0, line + 20)), Describe(kShadow));
  EXPECT_EQ(Describe(image.pixelColor(image.width() - 1, line + 20)), Describe(kWhite));
  // Where the caption stands, the line gives way.
  EXPECT_NE(Describe(image.pixelColor(last, line)), Describe(kShadow));
}

TEST_F(FormWindowTest, FocusStartsAtTabIndexZeroAndTabGoesRoundInTabIndexOrder) {
  EXPECT_EQ(FocusName(), "ButtonB");
  // Four steps for three buttons, so the walk passes the wrap from ButtonC to ButtonB and ends on
  // ButtonA, from which Backtab must return to ButtonB.
  const Events forward{"ButtonA", "ButtonC", "ButtonB", "ButtonA"};
  for (const auto& next : forward) {
    Key(Qt::Key_Tab);
    EXPECT_EQ(FocusName().toStdString(), next);
  }
  Key(Qt::Key_Backtab);
  EXPECT_EQ(FocusName(), "ButtonB");
  for (const char* name : {"FrameA", "LabelIn", "LabelBack", "ImageA"}) {
    EXPECT_EQ(Child(name)->focusPolicy(), Qt::NoFocus) << name;
  }
}

// Enter clicks the focused button even if another is the default; without focus it falls to the
// default, ButtonA, and does nothing if that is disabled. Space acts on the focused button alone.
// From ButtonB one tab leads to ButtonA and two to ButtonC.
TEST_F(FormWindowTest, EnterAndSpaceClickAsTheFocusAndTheDefaultButtonSay) {
  const struct {
    const char* what;
    int tabs;                // from the first focus, on ButtonB
    const char* disable;     // the button disabled before the key, or none
    Qt::Key key;
    Events heard;
    const char* focusAfter;
  } cases[] = {
      {"Enter on the focused button", 0, nullptr, Qt::Key_Return, {"ButtonB Click"}, "ButtonB"},
      {"keypad Enter", 2, nullptr, Qt::Key_Enter, {"ButtonC Click"}, "ButtonC"},
      {"Space on the focused button", 0, nullptr, Qt::Key_Space, {"ButtonB Click"}, "ButtonB"},
      {"Enter once the focused button is disabled", 0, "ButtonB", Qt::Key_Return,
       {"ButtonA Click"}, "none"},
      {"Space once the focused button is disabled", 0, "ButtonB", Qt::Key_Space, {}, "none"},
      {"Enter once the focused default button is disabled", 1, "ButtonA", Qt::Key_Return, {},
       "none"},
      {"Enter on a focused button that is not the default", 2, nullptr, Qt::Key_Return,
       {"ButtonC Click"}, "ButtonC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A case may leave a button disabled, and Qt gives no focus to a disabled widget, so enabling
    // comes before setFocus.
    for (const auto& button : form_->Buttons()) button->SetEnabled(true);
    Child("ButtonB")->setFocus();
    for (int i = 0; i < c.tabs; ++i) Key(Qt::Key_Tab);
    if (c.disable != nullptr) Button(c.disable).SetEnabled(false);
    // Drops whatever the preparation logged, so only the key's own events are compared.
    log_.Take();
    Key(c.key);
    EXPECT_EQ(log_.Take(), c.heard);
    EXPECT_EQ(FocusName().toStdString(), c.focusAfter);
  }
}

TEST_F(FormWindowTest, DisabledButtonKeepsItsFaceGreysItsCaptionAndTakesNoClick) {
  QWidget* view{Child("ButtonA")};
  // Five pixels off each side keep the black lines of the edge and the focus outline out of the
  // count, so that it measures the caption.
  const QRect inner{view->rect().adjusted(5, 5, -5, -5)};
  const auto blackIn = [&] {
    const QImage image{view->grab().toImage().copy(inner)};
    int count{0};
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == kBlack ? 1 : 0;
    }
    return count;
  };
  ASSERT_GT(blackIn(), 0);  // the caption, enabled

  Button("ButtonA").SetEnabled(false);
  EXPECT_FALSE(view->isEnabled());
  EXPECT_EQ(Describe(PixelAt({205, 170})), Describe(kRest));
  EXPECT_EQ(blackIn(), 0);
  QTest::mouseClick(Handle(), Qt::LeftButton, Qt::NoModifier, QPoint{250, 150});
  EXPECT_EQ(log_.Take(), Events{});

  Button("ButtonA").SetEnabled(true);
  QTest::mouseClick(Handle(), Qt::LeftButton, Qt::NoModifier, QPoint{250, 150});
  EXPECT_EQ(log_.Take(), Events{"ButtonA Click"});
}

TEST_F(FormWindowTest, FormHearsMovesOnlyOverTheBareFormAndButtonsOnlyWhileEnabled) {
  const struct {
    const char* what;
    QPoint at;
    bool disableButtonA;
    bool pressed;  // the move drags from a press just beside `at`
    Events heard;
  } cases[] = {
      {"bare form", {390, 290}, false, false, {"Form MouseMove"}},
      {"transparent label", {20, 100}, false, false, {}},
      {"label in a frame", {221, 62}, false, false, {}},
      {"frame", {210, 90}, false, false, {}},
      {"image", {11, 201}, false, false, {}},
      {"label on the image", {18, 204}, false, false, {}},
      {"enabled button", {250, 150}, false, false, {"ButtonA MouseMove"}},
      {"disabled button", {250, 150}, true, false, {}},
      {"dragging over the bare form", {390, 290}, false, true, {"Form MouseMove"}},
      {"dragging over a label", {20, 100}, false, true, {}},
      {"dragging over a frame", {210, 90}, false, true, {}},
      {"dragging over a disabled button", {250, 150}, true, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Button("ButtonA").SetEnabled(!c.disableButtonA);
    // The pointer first goes one pixel to the left, so that the move under test is a real change
    // of position within the same control; whatever arriving there logs is discarded by the Take
    // below.
    const QPoint beside{c.at - QPoint{1, 0}};
    QTest::mouseMove(Handle(), beside);
    // While a button is held, Qt keeps sending moves to the widget that was pressed, a different
    // path from plain hovering.
    if (c.pressed) QTest::mousePress(Handle(), Qt::LeftButton, Qt::NoModifier, beside);
    log_.Take();
    QTest::mouseMove(Handle(), c.at);
    EXPECT_EQ(log_.Take(), c.heard);
    if (c.pressed) QTest::mouseRelease(Handle(), Qt::LeftButton, Qt::NoModifier, c.at);
  }
}

TEST_F(FormWindowTest, PropertyChangeRepaintsItsOwnControlOnly) {
  PaintCounter counter{*window_};
  const struct {
    const char* name;
    std::function<void()> change;
  } cases[] = {
      {"LabelIn", [this] { form_->GetLabel("LabelIn").SetCaption("7"); }},
      {"LabelRight", [this] { form_->GetLabel("LabelRight").SetCaption("7"); }},
      {"ButtonB", [this] { Button("ButtonB").SetBackColor(0xFF80FF); }},
      {"ButtonA", [this] { Button("ButtonA").SetBackColor(0xFF80FF); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Lets paints already under way finish before the record is cleared, otherwise they would be
    // counted against this change.
    QTest::qWait(20);
    counter.Clear();
    c.change();
    QTRY_VERIFY(!counter.Painted().empty());
    // The wait above stops at the first paint; this pause gives a needless repaint of another
    // control time to show.
    QTest::qWait(20);
    EXPECT_EQ(counter.Painted(), std::set<QString>{c.name});
  }
  EXPECT_EQ(Describe(PixelAt({205, 170})), Describe(QColor{255, 128, 255}));
}

TEST_F(FormWindowTest, ButtonShowsItsToolTip) {
  QWidget* view{Child("ButtonC")};
  const QPoint at{view->rect().center()};
  // A made-up help event asks for the tip at once, without resting the pointer on the button; it
  // carries the same point in button and screen coordinates.
  QHelpEvent help{QEvent::ToolTip, at, view->mapToGlobal(at)};
  QApplication::sendEvent(view, &help);
  EXPECT_EQ(QToolTip::text(), QString::fromUtf8("اضغط هنا"));
}

TEST_F(FormWindowTest, ClosingTheWindowRunsUnloadAndEndsUnlessCancelled) {
  // A nonzero cancel from the Unload handler makes close() return false and keeps the window on
  // screen.
  log_.cancelUnload = 1;
  EXPECT_FALSE(window_->close());
  EXPECT_EQ(log_.Take(), Events{"Form Unload"});
  EXPECT_EQ(platform_.end.Ends(), 0);
  EXPECT_TRUE(window_->isVisible());

  log_.cancelUnload = 0;
  EXPECT_TRUE(window_->close());
  EXPECT_EQ(log_.Take(), Events{"Form Unload"});
  EXPECT_EQ(platform_.end.Ends(), 1);
  EXPECT_TRUE(form_->Ended());
}

}  // namespace
}  // namespace qtrt
