/*
 * Runs the even-or-odd drill: a click on one of two answer buttons is judged by the last digit on
 * show, scored and answered with a sound. The click also starts Timer10_, whose handler brings the
 * next question and opens the buttons again. The digit is read back from its label, so the caption
 * is the state that links NewQuestion to the clicks. Command5_ starts the closing sequence, in
 * which two timers play a second sound and call End.
 */
#include "drill/form2.h"

#include "drill/cues.h"
#include "drill/layout.h"
#include "runtime/conversions.h"

#include <string>

namespace drill {

// The base is built from the layout first, because the members are looked up in it by name. The
// handlers capture this, so the form must stay at one address while they can run.
Form2::Form2(runtime::Platform& platform)
    : Form{Form2Layout(), platform},
      Command1_{GetButton("Command1")},
      Command2_{GetButton("Command2")},
      Command5_{GetButton("Command5")},
      Label5_{GetLabel("Label5")},
      Timer10_{GetTimer("Timer10")},
      Timer11_{GetTimer("Timer11")},
      Timer12_{GetTimer("Timer12")},
      Timer13_{GetTimer("Timer13")},
      question_{GetLabel("Label1"), GetLabel("Label2"), GetLabel("Label17")},
      tallies_{GetLabel("Label6"), GetLabel("Label7"), GetLabel("Label8"), GetLabel("Label9"),
               GetLabel("Label10")} {
  OnLoad([this] { Form_Load(); });
  OnMouseMove([this] { Form_MouseMove(); });
  OnUnload([this](int& cancel) { Form_Unload(cancel); });
  Command1_.OnClick([this] { Command1_Click(); });
  Command2_.OnClick([this] { Command2_Click(); });
  Command1_.OnMouseMove([this] { Command1_MouseMove(); });
  Command2_.OnMouseMove([this] { Command2_MouseMove(); });
  Command5_.OnClick([this] { Command5_Click(); });
  Timer10_.OnTimer([this] { Timer10_Timer(); });
  Timer11_.OnTimer([this] { Timer11_Timer(); });
  Timer12_.OnTimer([this] { Timer12_Timer(); });
  Timer13_.OnTimer([this] { Timer13_Timer(); });
}

runtime::MMControl& Form2::Player(int number) {
  return GetPlayer("MMControl" + std::to_string(number));
}

void Form2::Form_Load() {
  NewQuestion(Random(), question_, QuestionRun::StartUp);
  GetLabel("Label11").SetVisible(false);
  GetLabel("Label18").SetVisible(false);
  GetLabel("Label20").SetVisible(false);
  GetImage("Image1").SetVisible(false);
}

// Undoes the hover colour once the pointer is back on the form itself.
void Form2::Form_MouseMove() {
  Command1_.SetBackColor(RestColour);
  Command2_.SetBackColor(RestColour);
}

void Form2::Form_Unload(int& /*cancel*/) {
  for (int number = 1; number <= 14; ++number) Player(number).SetCommand("Close");
}

void Form2::Command1_Click() {
  // Both buttons are closed until Timer10_Timer opens them, so a question cannot be scored twice.
  Command1_.SetEnabled(false);
  Command2_.SetEnabled(false);
  Timer10_.SetEnabled(true);
  // Silences the prompt and the opening sound, so that neither runs into the verdict.
  SilenceCue(Player(1));
  SilenceCue(Player(4));
  const auto digit = runtime::ToNumber(question_.lastDigit.Caption());
  // Even digits make this button right; any other value counts as wrong.
  if (digit == 0 || digit == 2 || digit == 4 || digit == 6 || digit == 8) {
    Command1_.SetBackColor(AnswerMarkColour);
    PlayCue(Player(2), kRightCue);
    Label5_.SetCaption("إجابة صحيحة");
    ScoreAnswer(Outcome::Right, tallies_);
  } else {
    // After a wrong answer the other button is marked, which shows the right choice.
    Command2_.SetBackColor(AnswerMarkColour);
    PlayCue(Player(3), kWrongCue);
    Label5_.SetCaption("إجابة خاطئة");
    ScoreAnswer(Outcome::Wrong, tallies_);
  }
}

void Form2::Command2_Click() {
  Command1_.SetEnabled(false);
  Command2_.SetEnabled(false);
  Timer10_.SetEnabled(true);
  SilenceCue(Player(1));
  SilenceCue(Player(4));
  const auto digit = runtime::ToNumber(question_.lastDigit.Caption());
  // The mirror of Command1_Click: here the odd digits are right.
  if (digit == 1 || digit == 3 || digit == 5 || digit == 7 || digit == 9) {
    Command2_.SetBackColor(AnswerMarkColour);
    PlayCue(Player(2), kRightCue);
    Label5_.SetCaption("إجابة صحيحة");
    ScoreAnswer(Outcome::Right, tallies_);
  } else {
    Command1_.SetBackColor(AnswerMarkColour);
    PlayCue(Player(3), kWrongCue);
    Label5_.SetCaption("إجابة خاطئة");
    ScoreAnswer(Outcome::Wrong, tallies_);
  }
}

void Form2::Command1_MouseMove() { Command1_.SetBackColor(HoverColour); }

void Form2::Command2_MouseMove() { Command2_.SetBackColor(HoverColour); }

void Form2::Timer11_Timer() {
  PlayCue(Player(4), kOpeningCue);
  Timer11_.SetEnabled(false);
}

void Form2::Timer10_Timer() {
  Command1_.SetBackColor(RestColour);
  Command2_.SetBackColor(RestColour);
  PlayCue(Player(1), kPromptCue);
  Command1_.SetEnabled(true);
  Command2_.SetEnabled(true);
  Label5_.SetCaption("النتيجة");
  NewQuestion(Random(), question_, QuestionRun::Later);
  // Each question gets one run of this timer; the next click starts it again.
  Timer10_.SetEnabled(false);
}

void Form2::Command5_Click() {
  Command5_.SetEnabled(false);
  SilenceCue(Player(1));
  SilenceCue(Player(4));
  SilenceCue(Player(7));
  SilenceCue(Player(8));
  PlayCue(Player(5), kFirstClosingCue);
  // Both timers start together, so the second closing sound depends on Timer13_ having the shorter
  // interval.
  Timer13_.SetEnabled(true);
  Timer12_.SetEnabled(true);
}

void Form2::Timer13_Timer() {
  PlayCue(Player(6), kSecondClosingCue);
  Timer13_.SetEnabled(false);
}

void Form2::Timer12_Timer() { End(); }

}  // namespace drill
