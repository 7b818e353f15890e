/*
 * Plays one full round of the drill against the real program: one answer, the next question, then
 * the exit. Screenshots taken at fixed moments show the state of the buttons, while a recording
 * runs alongside and is examined only after the program has ended. The moments matter, since each
 * screenshot must fall between two changes of the screen.
 */
#include "tests/e2e/drill_session.h"

#include <gtest/gtest.h>

#include <thread>

namespace e2e {
namespace {

using namespace std::chrono_literals;

using S = Screen;

TEST(AnswerCycle, ClickMarkCuesNextQuestionAndClosing) {
  DrillSession drill;
  drill.WriteCues();
  drill.Start();
  ASSERT_TRUE(drill.Program().Running()) << drill.Output();
  // The opening cue starts about 1 s in and lasts 400 ms, so it is over by now.
  std::this_thread::sleep_until(drill.Started() + 1600ms);

  const auto answered = Clock::now();
  drill.Click(S::kCommand1.x(), S::kCommand1.y());
  std::this_thread::sleep_for(300ms);
  const QImage judged = drill.Screenshot();
  const QColor face1 = judged.pixelColor(S::kCommand1Face);
  const QColor face2 = judged.pixelColor(S::kCommand2Face);
  // The test does not know the number shown, so it reads the parity from where the mark lands. As
  // Command1 was clicked, even also means a right answer.
  const bool even = face1 == S::kMark;
  // The mark lands on the button of the number's parity; the clicked button that was
  // wrong keeps the hover colour that the pointer gave it.
  if (even) {
    EXPECT_EQ(face2, S::kRest);
  } else {
    EXPECT_EQ(face2, S::kMark);
    EXPECT_EQ(face1, S::kHover);
  }

  // The prompt is due 2500 ms after the answer, which leaves 300 ms for the new question to show.
  std::this_thread::sleep_until(answered + 2800ms);
  const QImage next = drill.Screenshot();
  EXPECT_EQ(next.pixelColor(S::kCommand1Face), S::kRest);
  EXPECT_EQ(next.pixelColor(S::kCommand2Face), S::kRest);

  // Taken before the click, so the time the click tool needs counts towards the 4000 ms and its
  // tolerance.
  const auto exited = Clock::now();
  drill.Click(S::kCommand5.x(), S::kCommand5.y());
  EXPECT_EQ(drill.WaitExit(8000ms), 0);
  const double toEnd = Ms(Clock::now() - exited);
  EXPECT_NEAR(toEnd, 4000, 400);
  EXPECT_EQ(drill.Output(), "");

  const auto heard = drill.StopRecording();
  SCOPED_TRACE(Describe(heard));
  EXPECT_EQ(CountOf(heard, CueTones::kOpening), 1);
  const double answerTone = even ? CueTones::kRight : CueTones::kWrong;
  EXPECT_EQ(CountOf(heard, answerTone), 1);
  EXPECT_EQ(CountOf(heard, even ? CueTones::kWrong : CueTones::kRight), 0);
  const Heard* answer = FirstOf(heard, answerTone);
  const Heard* prompt = FirstOf(heard, CueTones::kPrompt);
  const Heard* first = FirstOf(heard, CueTones::kFirstClosing);
  const Heard* second = FirstOf(heard, CueTones::kSecondClosing);
  // The pointers are dereferenced below, so a cue that was not heard must end the test here.
  ASSERT_NE(answer, nullptr);
  ASSERT_NE(prompt, nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NEAR(prompt->from - answer->from, 2500, 150);
  EXPECT_NEAR(second->from - first->from, 2000, 150);
  // Each cue sounds whole: 400 ms.
  for (const Heard* cue : {answer, prompt, first, second}) EXPECT_NEAR(cue->to - cue->from, 400, 60);
}

}  // namespace
}  // namespace e2e
