#include "tests/form2_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// Freed memory would sit in the sanitizer's quarantine and count as resident; leaks are
// still found, by the leak checker at exit.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=0"; }
#endif

namespace drill::testing {
namespace {

long ResidentBytes() {
  std::ifstream statm{"/proc/self/statm"};
  long size = 0;
  long resident = 0;
  statm >> size >> resident;
  return resident * ::sysconf(_SC_PAGESIZE);
}

// Ten thousand questions answered at random, with the pointer moving between them:
// the drill holds no more memory at the end than after the first hundred.
TEST_F(Form2Fixture, TenThousandQuestionsHoldNoMoreMemory) {
  std::mt19937 pupil{7};
  Start(4);
  long afterHundred = 0;
  for (int question = 1; question <= 10000; ++question) {
    QueueQuestion(static_cast<int>(pupil() % 10), static_cast<int>(pupil() % 10),
                  static_cast<double>(pupil() % 1000) / 1000.0);
    for (int move = 0; move < 3; ++move) {
      switch (pupil() % 3) {
        case 0: Button("Command1").MouseMove(); break;
        case 1: Button("Command2").MouseMove(); break;
        default: Form().MouseMove(); break;
      }
    }
    Button(pupil() % 2 == 0 ? "Command1" : "Command2").Click();
    Advance(2500);
    cues_.Take();
    if (question == 100) afterHundred = ResidentBytes();
  }
  EXPECT_EQ(Caption("Label6"), "10000");
  EXPECT_LE(ResidentBytes() - afterHundred, 1L << 20);
}

}  // namespace
}  // namespace drill::testing
