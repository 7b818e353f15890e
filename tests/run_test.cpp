/*
 * Runs the fixture program as a child process and judges it from outside, by how it ended, its
 * exit code and what it wrote to standard error. Start does the running for every test and returns
 * an Outcome. The tests differ in the variables and arguments they pass: no display, a platform
 * named by the user, a private X server, a handler told to fail. Each run builds its environment
 * afresh from the test's own, so no run affects the next.
 */
#include "qt/run.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace qtrt {
namespace {

// The exit code means something only after a normal exit, so the tests check `how` beside it where
// a crash has to be told apart.
struct Outcome {
  QProcess::ExitStatus how;
  int status;
  QStringList errorLines;
};

// Names are removed before pairs are inserted, so a name in both lists ends with the value from
// `set`.
Outcome Start(const QStringList& unset, const QStringList& set, const QStringList& arguments) {
  QProcessEnvironment environment{QProcessEnvironment::systemEnvironment()};
  for (const QString& name : unset) environment.remove(name);
  for (const QString& pair : set) {
    // Splits at the first '=' only: "A=b=c" gives the name "A" and the value "b=c".
    environment.insert(pair.section('=', 0, 0), pair.section('=', 1));
  }
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(TILMORA_RUN_FIXTURE), arguments);
  // A hung program fails here after 20 seconds instead of blocking the run. ASSERT_TRUE is no
  // choice, as it needs a function returning void.
  EXPECT_TRUE(process.waitForFinished(20000));
  const QString errors{QString::fromLocal8Bit(process.readAllStandardError())};
  QStringList lines;
  for (const QString& line : errors.split('\n', Qt::SkipEmptyParts)) {
    // Qt's own notes about the environment are not the program's.
    if (!line.startsWith("QStandardPaths:")) lines << line;
  }
  return {process.exitStatus(), process.exitCode(), lines};
}

TEST(RunTest, WithoutADisplayExitsWithOneAndOneLineNeverAnAbort) {
  const struct {
    const char* what;
    QStringList set;
    const char* mentions;
  } cases[] = {
      {"no DISPLAY", {}, "DISPLAY"},
      {"a display with no server", {"DISPLAY=:4242"}, ":4242"},
      {"the X11 platform named", {"QT_QPA_PLATFORM=xcb"}, "DISPLAY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // All three variables are cleared first, or the desktop session running the tests would lend
    // the program its display.
    const Outcome outcome{Start({"DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY"}, c.set, {})};
    EXPECT_EQ(outcome.how, QProcess::NormalExit);
    EXPECT_EQ(outcome.status, 1);
    // Must be an ASSERT: front() on an empty list is undefined.
    ASSERT_EQ(outcome.errorLines.size(), 1) << outcome.errorLines.join('\n').toStdString();
    EXPECT_TRUE(outcome.errorLines.front().contains(c.mentions))
        << outcome.errorLines.front().toStdString();
  }
}

TEST(RunTest, APlatformTheUserNamesNeedsNoDisplayAndTheProgramsEndExitsWithZero) {
  const struct {
    const char* what;
    QStringList set;
    QStringList arguments;
  } cases[] = {
      {"QT_QPA_PLATFORM", {"QT_QPA_PLATFORM=offscreen"}, {}},
      {"-platform", {}, {"-platform", "offscreen"}},
      {"a list to fall back along", {"QT_QPA_PLATFORM=xcb;offscreen"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome outcome{Start({"DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY"}, c.set,
                                c.arguments)};
    EXPECT_EQ(outcome.how, QProcess::NormalExit);
    EXPECT_EQ(outcome.status, 0) << outcome.errorLines.join('\n').toStdString();
  }
}

// An X server with no other client resets when its last one leaves and turns the next
// away meanwhile: the program's own check of the display must not be that last client
// just as Qt connects. The race is narrow, so it is run many times.
TEST(RunTest, OnAnXServerOfItsOwnEveryStartReachesIt) {
  QProcess server;
  // With -displayfd the server picks a free display number and writes it to the given descriptor,
  // here standard output, once it is ready. The wait for output is thus also the wait for the
  // server.
  server.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp"});
  ASSERT_TRUE(server.waitForReadyRead(10000));
  // A line "99\n" becomes ":99".
  const QString display{":" + QString::fromLatin1(server.readLine()).trimmed()};
  for (int run{0}; run < 40; ++run) {
    const Outcome outcome{Start({"QT_QPA_PLATFORM", "WAYLAND_DISPLAY"}, {"DISPLAY=" + display}, {})};
    // A failure here skips the terminate below; QProcess's destructor then kills the server.
    ASSERT_EQ(outcome.status, 0) << "run " << run << ": " << outcome.errorLines.join('\n').toStdString();
  }
  server.terminate();
  server.waitForFinished();
}

TEST(RunTest, AFailingHandlerEndsWithOneAndSaysWhatFailed) {
  const Outcome outcome{Start({"FIXTURE_TICK_FAILS"}, {"QT_QPA_PLATFORM=offscreen", "FIXTURE_TICK_FAILS=1"}, {})};
  EXPECT_EQ(outcome.how, QProcess::NormalExit);
  EXPECT_EQ(outcome.status, 1);
  // Compares the whole list, so an extra line fails as well.
  EXPECT_EQ(outcome.errorLines, QStringList{"tilmora: the tick failed"});
}

}  // namespace
}  // namespace qtrt
