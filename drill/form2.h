/*
 * Declares the drill's form, which reaches its buttons, timers and labels through stored
 * references and groups the question and score labels into one bundle each.
 */
#pragma once

#include "drill/question.h"
#include "drill/scoring.h"
#include "runtime/form.h"

namespace drill {

// Blue is the high byte and red the low one, so 0x8080FF is a light red; Command1 and Command2 are
// stored with this same face colour.
inline constexpr runtime::Colour RestColour{0x8080FF};
inline constexpr runtime::Colour HoverColour{0xFF80FF};
inline constexpr runtime::Colour AnswerMarkColour{0xFFFF80};

// The drill's one window, with its handlers.
class Form2 final : public runtime::Form {
 public:
  explicit Form2(runtime::Platform& platform);

 private:
  void Form_Load();
  void Form_MouseMove();
  void Form_Unload(int& cancel);
  void Command1_Click();
  void Command2_Click();
  void Command1_MouseMove();
  void Command2_MouseMove();
  void Command5_Click();
  void Timer10_Timer();
  void Timer11_Timer();
  void Timer12_Timer();
  void Timer13_Timer();

  runtime::MMControl& Player(int number);

  runtime::CommandButton& Command1_;
  runtime::CommandButton& Command2_;
  runtime::CommandButton& Command5_;
  runtime::Label& Label5_;
  runtime::MessageTimer& Timer10_;
  runtime::MessageTimer& Timer11_;
  runtime::MessageTimer& Timer12_;
  runtime::MessageTimer& Timer13_;
  QuestionLabels question_;
  Tallies tallies_;
};

}  // namespace drill
