/*
 * Checks the drill form's captions, colours, cues and timing by raising events and moving a manual
 * clock. Times are tested on both sides of the limit: one millisecond short nothing has happened,
 * one more and the step is there. Taking the cue log empties it, so a test first takes the cues it
 * does not care about and then compares the whole of what follows. Several tests overlap the
 * opening, answer and closing timers to pin down which of them run on beside each other. The last
 * one replaces the script with random events and checks rules that must hold after each.
 */
#include "drill/form2.h"

#include "drill/scoring.h"
#include "runtime/conversions.h"
#include "tests/form2_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace drill::testing {
namespace {

using Log = std::vector<std::string>;

const std::string kRight = "إجابة صحيحة";
const std::string kWrong = "إجابة خاطئة";
// Label5 shows this from Load until an answer, and again once the next question comes.
const std::string kWaiting = "النتيجة";

// With last digit 7 and the default leading part 45 the number reads 457. The log stays empty
// because Load itself plays nothing.
TEST_F(Form2Fixture, LoadDrawsTheFirstQuestionAndHidesTheCertificate) {
  Start(7);
  EXPECT_EQ(Caption("Label1"), "7");
  EXPECT_EQ(Caption("Label2"), "45");
  EXPECT_EQ(Caption("Label17"), "العدد 457 هو");
  for (const char* label : {"Label11", "Label18", "Label20"}) {
    EXPECT_FALSE(Form().GetLabel(label).Visible()) << label;
  }
  EXPECT_FALSE(Form().GetImage("Image1").Visible());
  for (const char* tally : {"Label6", "Label7", "Label8", "Label9", "Label10"}) {
    EXPECT_EQ(Caption(tally), "0") << tally;
  }
  EXPECT_EQ(Caption("Label5"), kWaiting);
  EXPECT_TRUE(cues_.Entries().empty());
}

TEST_F(Form2Fixture, OpeningCuePlaysOnceAfterOneSecond) {
  Start();
  Advance(999);
  EXPECT_TRUE(cues_.Entries().empty());
  Advance(1);
  EXPECT_EQ(cues_.Take(), (Log{"MMControl4 Open rozirar/5.WAV", "MMControl4 Play"}));
  EXPECT_FALSE(Form().GetTimer("Timer11").Enabled());
  // A minute more would show a timer that kept firing instead of turning itself off.
  Advance(60000);
  EXPECT_TRUE(cues_.Entries().empty());
}

// Tries both buttons on a fresh form for each of the ten digits. The clock never moves here, so
// the opening cue stays out of the log and the answer cue stands alone in it.
TEST_F(Form2Fixture, AnswerForEveryDigitAndButton) {
  for (int digit = 0; digit <= 9; ++digit) {
    for (const char* clicked : {"Command1", "Command2"}) {
      SCOPED_TRACE(std::string{clicked} + " with last digit " + std::to_string(digit));
      cues_.Reset();
      Start(digit);
      const bool even = digit % 2 == 0;
      // Command1 is the answer for even digits, zero included. For 4 and Command2 this is false ==
      // true, so the answer is wrong; for 7 and Command2 it is false == false, so it is right.
      const bool right = (std::string{clicked} == "Command1") == even;
      const char* rightButton = even ? "Command1" : "Command2";
      const char* otherButton = even ? "Command2" : "Command1";
      // The pointer reaches the button before it clicks.
      Button(clicked).MouseMove();
      Button(clicked).Click();

      EXPECT_FALSE(Button("Command1").Enabled());
      EXPECT_FALSE(Button("Command2").Enabled());
      EXPECT_TRUE(Form().GetTimer("Timer10").Enabled());
      EXPECT_EQ(Button(rightButton).BackColor(), AnswerMarkColour);
      // A right answer leaves the other button alone; a wrong one, the clicked button.
      EXPECT_EQ(Button(otherButton).BackColor(), right ? RestColour : HoverColour);
      const Log cue = right ? Log{"MMControl2 Open didude/4.WAV", "MMControl2 Play"}
                            : Log{"MMControl3 Open didude/5.WAV", "MMControl3 Play"};
      EXPECT_EQ(cues_.Take(), cue);
      EXPECT_EQ(Caption("Label5"), right ? kRight : kWrong);
      EXPECT_EQ(Caption("Label6"), "1");
      EXPECT_EQ(Caption("Label7"), right ? "1" : "0");
      EXPECT_EQ(Caption("Label8"), right ? "0" : "1");
      EXPECT_EQ(Caption("Label9"), right ? "100" : "0");
      EXPECT_EQ(Caption("Label10"), right ? "ممتاز" : "يحتاج إلى رعاية");
    }
  }
}

TEST_F(Form2Fixture, LeadingZeroChangesNothing) {
  // "07" at a later question is odd.
  Start(2);
  Button("Command1").Click();
  // Row 1 with a draw of 0.05 gives the leading part 0, so the number reads 07. It must be queued
  // before the clock reaches the next question.
  QueueQuestion(7, 1, 0.05);
  Advance(2500);
  EXPECT_EQ(Caption("Label17"), "العدد 07 هو");
  Button("Command1").Click();
  EXPECT_EQ(Caption("Label5"), kWrong);
  EXPECT_EQ(Button("Command2").BackColor(), AnswerMarkColour);
}

TEST_F(Form2Fixture, LockedButtonsTakeNoSecondAnswer) {
  Start(4);
  // Lets the opening cue play first; otherwise it would fall inside the locked time and the log
  // would not stay empty.
  Advance(1000);
  cues_.Take();
  Button("Command1").Click();
  cues_.Take();
  int since = 0;
  for (int at : {1, 1000, 2499}) {
    // The times count from the answer, so the clock moves by the differences: 1, 999 and 1499 ms.
    // The last pair of clicks comes 1 ms before the buttons unlock.
    Advance(at - since);
    since = at;
    Button("Command1").Click();
    Button("Command2").Click();
  }
  EXPECT_TRUE(cues_.Entries().empty());
  EXPECT_EQ(Caption("Label6"), "1");
  EXPECT_EQ(Caption("Label5"), kRight);
}

TEST_F(Form2Fixture, NextQuestionAfterTwoAndAHalfSeconds) {
  Start(3);
  Advance(1000);
  Button("Command2").MouseMove();
  Button("Command2").Click();
  cues_.Take();
  QueueQuestion(8, 1, 0.05);
  // One millisecond short of the 2500 the result still shows; the next one brings the prompt, the
  // new number, the rest colours and the unlocked buttons together.
  Advance(2499);
  EXPECT_EQ(Caption("Label5"), kRight);
  Advance(1);
  EXPECT_EQ(Button("Command1").BackColor(), RestColour);
  EXPECT_EQ(Button("Command2").BackColor(), RestColour);
  EXPECT_EQ(cues_.Take(), (Log{"MMControl1 Open didude/3.WAV", "MMControl1 Play"}));
  EXPECT_TRUE(Button("Command1").Enabled());
  EXPECT_TRUE(Button("Command2").Enabled());
  EXPECT_EQ(Caption("Label5"), kWaiting);
  EXPECT_EQ(Caption("Label1"), "8");
  EXPECT_EQ(Caption("Label2"), "0");
  EXPECT_EQ(Caption("Label17"), "العدد 08 هو");
  EXPECT_FALSE(Form().GetTimer("Timer10").Enabled());
  // No second prompt may follow: the question timer stays off until another answer.
  Advance(10000);
  EXPECT_TRUE(cues_.Entries().empty());
}

TEST_F(Form2Fixture, AnswerSilencesThePromptAndRepeatsItsCueFromTheStart) {
  Start(4);
  Button("Command1").Click();
  QueueQuestion(6);
  Advance(2500);
  // Drops the first answer, the opening cue at 1000 ms and the prompt at 2500 ms, so that the log
  // below holds the second answer alone.
  cues_.Take();
  // The prompt and the opening cue may still sound; the next answer cuts both and
  // replays the right-answer cue from its start on the player it left open.
  Button("Command1").Click();
  EXPECT_EQ(cues_.Take(), (Log{"MMControl1 Close", "MMControl4 Close", "MMControl2 Rewind",
                               "MMControl2 Play"}));
  EXPECT_EQ(cues_.Sounding(), (Log{"MMControl2 didude/4.WAV"}));
}

// Digits 2, 5 and 9 answered with Command1, Command1 and Command2 give two right out of three:
// 66.67 percent, shown as 67.
TEST_F(Form2Fixture, RightWrongRight) {
  Start(2);
  Button("Command1").Click();
  QueueQuestion(5);
  Advance(2500);
  Button("Command1").Click();
  QueueQuestion(9);
  Advance(2500);
  Button("Command2").Click();
  EXPECT_EQ(Caption("Label6"), "3");
  EXPECT_EQ(Caption("Label7"), "2");
  EXPECT_EQ(Caption("Label8"), "1");
  EXPECT_EQ(Caption("Label9"), "67");
  EXPECT_EQ(Caption("Label10"), "متوسط");
}

TEST_F(Form2Fixture, ColoursFollowThePointer) {
  Start(3);
  struct Step {
    const char* event;
    runtime::Colour command1;
    runtime::Colour command2;
  };
  // Going straight from one button to the other leaves the first one coloured; only a move over
  // the form restores both. The clock stands still, so the buttons stay locked after the click on
  // Command2, yet a move over the form still clears the answer mark.
  const Step steps[] = {
      {"start", RestColour, RestColour},
      {"over Command1", HoverColour, RestColour},
      {"over Command2", HoverColour, HoverColour},
      {"over form", RestColour, RestColour},
      {"over Command2", RestColour, HoverColour},
      {"click Command2", RestColour, AnswerMarkColour},
      // Moves over a locked button reach no handler: the mark stays.
      {"over Command2", RestColour, AnswerMarkColour},
      {"over Command1", RestColour, AnswerMarkColour},
      {"over form", RestColour, RestColour},
      {"click Command1", RestColour, RestColour},
      {"over form", RestColour, RestColour},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.event);
    const std::string event = step.event;
    if (event == "over form") Form().MouseMove();
    if (event == "over Command1") Button("Command1").MouseMove();
    if (event == "over Command2") Button("Command2").MouseMove();
    if (event == "click Command2") Button("Command2").Click();
    EXPECT_EQ(Button("Command1").BackColor(), step.command1);
    EXPECT_EQ(Button("Command2").BackColor(), step.command2);
  }
}

// 1 is odd, so Command1 is wrong: it keeps its hover colour while Command2 gets the mark. The
// pointer never moves again, so the new question itself has to reset both.
TEST_F(Form2Fixture, NextQuestionRestoresBothColoursWithoutAMove) {
  Start(1);
  Button("Command1").MouseMove();
  Button("Command1").Click();
  EXPECT_EQ(Button("Command1").BackColor(), HoverColour);
  EXPECT_EQ(Button("Command2").BackColor(), AnswerMarkColour);
  Advance(2500);
  EXPECT_EQ(Button("Command1").BackColor(), RestColour);
  EXPECT_EQ(Button("Command2").BackColor(), RestColour);
}

// An answer closes only players that are open. At 500 ms the opening player is not open yet, and
// its timer runs on, so its cue joins the answer cue at 1000 ms.
TEST_F(Form2Fixture, AnswerInTheFirstSecondKeepsTheOpeningCue) {
  Start(4);
  Advance(500);
  Button("Command1").Click();
  EXPECT_EQ(cues_.Take(), (Log{"MMControl2 Open didude/4.WAV", "MMControl2 Play"}));
  Advance(500);
  EXPECT_EQ(cues_.Take(), (Log{"MMControl4 Open rozirar/5.WAV", "MMControl4 Play"}));
  EXPECT_EQ(cues_.Sounding(), (Log{"MMControl2 didude/4.WAV", "MMControl4 rozirar/5.WAV"}));
}

TEST_F(Form2Fixture, ClosingSequence) {
  Start();
  Advance(1000);
  cues_.Take();
  Button("Command5").Click();
  EXPECT_FALSE(Button("Command5").Enabled());
  // The opening player was open: its silence reaches the output; the rest were closed.
  EXPECT_EQ(cues_.Take(), (Log{"MMControl4 Close", "MMControl5 Open didude/so2.WAV",
                               "MMControl5 Play"}));
  // Both closing steps count from the click on Command5: the second cue at 2000 ms, the end of the
  // program at 4000 ms.
  Advance(1999);
  EXPECT_TRUE(cues_.Entries().empty());
  Advance(1);
  EXPECT_EQ(cues_.Take(), (Log{"MMControl6 Open didude/Ahlples7.WAV", "MMControl6 Play"}));
  EXPECT_EQ(cues_.Sounding(), (Log{"MMControl5 didude/so2.WAV", "MMControl6 didude/Ahlples7.WAV"}));
  Advance(1999);
  EXPECT_EQ(end_.ends, 0);
  Advance(1);
  EXPECT_EQ(end_.ends, 1);
  EXPECT_TRUE(Form().Ended());
  // Ended without Unload: no player was closed, and nothing more is handled.
  EXPECT_TRUE(cues_.Entries().empty());
  Button("Command1").Click();
  Form().MouseMove();
  Advance(10000);
  EXPECT_TRUE(cues_.Entries().empty());
  EXPECT_EQ(Caption("Label6"), "0");
  EXPECT_EQ(Button("Command1").BackColor(), RestColour);
}

// The exit at 500 ms does not stop the opening timer, which fires at 1000 ms. The second closing
// cue follows at 2500 ms and the end at 4500 ms.
TEST_F(Form2Fixture, ExitInTheFirstSecondStillPlaysTheOpeningCue) {
  Start();
  Advance(500);
  Button("Command5").Click();
  EXPECT_EQ(cues_.Take(), (Log{"MMControl5 Open didude/so2.WAV", "MMControl5 Play"}));
  Advance(500);
  EXPECT_EQ(cues_.Take(), (Log{"MMControl4 Open rozirar/5.WAV", "MMControl4 Play"}));
  Advance(1500);
  EXPECT_EQ(cues_.Take(), (Log{"MMControl6 Open didude/Ahlples7.WAV", "MMControl6 Play"}));
  Advance(2000);
  EXPECT_EQ(end_.ends, 1);
}

TEST_F(Form2Fixture, ExitSecondAfterAnAnswerStillBringsTheNextQuestion) {
  Start(4);
  Advance(1500);
  Button("Command1").Click();
  Advance(1000);
  Button("Command5").Click();
  cues_.Take();
  QueueQuestion(3);
  // The answer came at 1500 ms and the exit at 2500 ms, so the next question is due at 4000 ms,
  // which is 1500 ms after the exit and well before the end at 6500 ms.
  Advance(1500);
  EXPECT_EQ(cues_.Take(), (Log{"MMControl1 Open didude/3.WAV", "MMControl1 Play"}));
  EXPECT_TRUE(Button("Command1").Enabled());
  EXPECT_EQ(Caption("Label5"), kWaiting);
  EXPECT_EQ(Caption("Label1"), "3");
  Advance(2500);
  EXPECT_EQ(end_.ends, 1);
}

TEST_F(Form2Fixture, AnswersDuringTheClosing) {
  struct Case {
    int answerAfterExit;
    bool nextQuestionComes;
  };
  // An answer needs 2500 ms to bring a question and the program ends 4000 ms after the exit: 1400
  // + 2500 = 3900 is in time, 1600 + 2500 = 4100 is too late. The case that uses up its queued
  // draws comes first, so none are left over for the next Start.
  for (const Case c : {Case{1400, true}, Case{1600, false}}) {
    SCOPED_TRACE(c.answerAfterExit);
    cues_.Reset();
    end_.ends = 0;
    Start(4);
    Advance(2000);
    Button("Command5").Click();
    Advance(c.answerAfterExit);
    Button("Command1").Click();
    EXPECT_EQ(Caption("Label6"), "1");
    // The closing cues go on beside the answer cue.
    EXPECT_EQ(cues_.Sounding().size(), c.answerAfterExit < 2000 ? 2u : 3u);
    QueueQuestion(9);
    cues_.Take();
    Advance(4000 - c.answerAfterExit);
    EXPECT_EQ(end_.ends, 1);
    const Log log = cues_.Take();
    const bool prompted = std::find(log.begin(), log.end(), "MMControl1 Open didude/3.WAV") != log.end();
    EXPECT_EQ(prompted, c.nextQuestionComes);
    EXPECT_EQ(Caption("Label1"), c.nextQuestionComes ? "9" : "4");
  }
}

TEST_F(Form2Fixture, WindowClosedAnotherWayClosesFourteenPlayers) {
  Start(4);
  Advance(1000);
  Button("Command1").Click();
  Button("Command5").Click();
  // Long enough for the second closing cue, but short of the 2500 ms to the next question, so the
  // prompt player is not open. The answer has already closed the opening player, which leaves 2, 5
  // and 6.
  Advance(2000);
  cues_.Take();
  EXPECT_TRUE(Form().Unload());
  // The fifteenth player is checked as well, to show that Unload gives it no command.
  for (int i = 1; i <= 15; ++i) {
    const auto& player = Form().GetPlayer("MMControl" + std::to_string(i));
    EXPECT_EQ(player.Command(), i <= 14 ? "Close" : "") << player.Name();
    EXPECT_FALSE(player.IsOpen()) << player.Name();
  }
  // Of the fourteen, those still open let go of their sound, in ascending order.
  EXPECT_EQ(cues_.Take(), (Log{"MMControl2 Close", "MMControl5 Close", "MMControl6 Close"}));
  EXPECT_TRUE(cues_.Sounding().empty());
}

// Random events with a fixed seed; the drill's invariants hold after every one.
TEST_F(Form2Fixture, EventStorm) {
  // The fixed seed repeats the same run, so a failure can be reproduced.
  std::mt19937 events{20261222};
  std::uniform_real_distribution<double> uniform{0.0, 1.0};
  // Keeps the three draws of one question ready. One event moves the clock by at most 899 ms and a
  // question needs 2500 ms after an answer, so a single event cannot use more. The factor keeps
  // each draw below 1.
  auto refill = [&] {
    while (random_.Left() < 3) random_.Push(uniform(events) * 0.999999);
  };
  auto number = [&](const char* label) { return runtime::LeadingNumber(Caption(label)); };
  refill();
  Start(4);
  int runs = 1;
  int eventsSinceEnd = 0;
  double answersAtQuestion = 0;
  double lastQuestions = 0;
  int answers = 0;
  std::string question = Caption("Label17");
  for (int i = 0; i < 100000; ++i) {
    refill();
    const bool ended = Form().Ended();
    const std::string before = Caption("Label6") + Caption("Label17") + Caption("Label5");
    const std::size_t cuesBefore = cues_.Entries().size();
    // Six of the twelve values fall to the default, so about half of the events move the clock.
    switch (events() % 12) {
      case 0: Button("Command1").Click(); break;
      case 1: Button("Command2").Click(); break;
      case 2: Button("Command1").MouseMove(); break;
      case 3: Button("Command2").MouseMove(); break;
      case 4: Form().MouseMove(); break;
      case 5:
        // The second draw makes an exit rare, about one event in 24000, so that each run collects
        // many answers before it ends.
        if (events() % 2000 == 0) Button("Command5").Click();
        break;
      default: Advance(static_cast<int>(events() % 900)); break;
    }
    // The flag was read before the event, so the event that ends the form still passes through the
    // checks below. From the next one on, captions and cue log must stay frozen.
    if (ended) {
      ASSERT_EQ(Caption("Label6") + Caption("Label17") + Caption("Label5"), before);
      ASSERT_EQ(cues_.Entries().size(), cuesBefore);
      if (++eventsSinceEnd == 50) {
        // A new run of the program.
        cues_.Reset();
        eventsSinceEnd = 0;
        ++runs;
        refill();
        // Built without Start, which would queue a fixed question; the random draws from refill
        // serve instead.
        form_ = std::make_unique<Form2>(platform_);
        form_->Load();
        question = Caption("Label17");
        answersAtQuestion = 0;
        lastQuestions = 0;
      }
      continue;
    }
    const double questions = number("Label6");
    if (questions != lastQuestions) ++answers;
    lastQuestions = questions;
    ASSERT_EQ(questions, number("Label7") + number("Label8"));
    if (questions > 0) {
      const double shown = number("Label9");
      const double p = number("Label7") / questions * 100;
      // Halves round up: 1 right out of 8 is 12.5 and must show 13, where rounding to even would
      // give 12.
      ASSERT_EQ(shown, p - std::floor(p) >= 0.5 ? std::floor(p) + 1 : std::floor(p));
      // The grade follows the rounded percentage on show, not the exact one.
      ASSERT_EQ(Caption("Label10"), GradeBands(shown));
    }
    // Two questions in a row can show the same number, so the waiting caption also counts as a
    // sign of a new one. Until the next answer the count is taken afresh; after it, the count may
    // be ahead by one.
    if (Caption("Label17") != question || Caption("Label5") == kWaiting) {
      question = Caption("Label17");
      answersAtQuestion = questions;
    }
    ASSERT_LE(questions - answersAtQuestion, 1.0) << "two answers to " << question;
  }
  // Guards against a storm that passes because hardly anything happened: the form must have ended
  // and restarted, and taken many answers.
  EXPECT_GT(runs, 1);
  EXPECT_GT(answers, 1000);
}

}  // namespace
}  // namespace drill::testing
