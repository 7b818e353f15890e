/*
 * Tests the media player control by the calls that reach its wave channel. Commands are given as
 * words; the control maps the Windows-style path onto the scratch root, tracks whether it is open
 * and passes on the calls that apply, which the recording device logs as text and mirrors as
 * channel state. The tests compare both the log and that state, first command by command and then
 * through the PlayCue and SilenceCue sequences.
 */
#include "runtime/mm_control.h"

#include "drill/cues.h"
#include "tests/recording_wave_device.h"
#include "tests/scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace runtime {
namespace {

using Log = std::vector<std::string>;

// A drive root with the folder "didude" in it; the files themselves need not exist,
// since the recording device opens nothing.
std::filesystem::path MakeRoot() {
  // Named after the running test, so that the tests of this fixture don't share a folder; a
  // leftover from an earlier run is removed before the folder is made.
  const auto root = tests::Scratch("mm_control_" + std::string{::testing::UnitTest::GetInstance()
                                                     ->current_test_info()
                                                     ->name()});
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "didude");
  return root;
}

// Members are built in order: root before the cue and the player that use it, and the device
// before its channel. The player takes the first channel, so the log calls it MMControl1.
struct MMControlTest : ::testing::Test {
  std::filesystem::path root{MakeRoot()};
  std::filesystem::path cue{root / "didude" / "4.WAV"};
  tests::RecordingWaveDevice device;
  MMControl player{{"MMControl1"}, device.NewChannel(), root};

  ~MMControlTest() override { std::filesystem::remove_all(root); }

  void PlayCue(const std::string& path) { drill::PlayCue(player, path); }
  void SilenceCue() { drill::SilenceCue(player); }
  // Clears the log as it returns it, so each check sees just the calls made since the previous
  // one.
  Log Take() {
    Log log = device.Log();
    device.ClearLog();
    return log;
  }
};

enum class Start { Closed, Stopped, Sounding, AtEnd };

struct CommandCase {
  Start start;
  const char* command;
  Log calls;
  bool openAfter;
  bool soundingAfter;
};

std::string StartName(Start start) {
  switch (start) {
    case Start::Closed:
      return "closed";
    case Start::Stopped:
      return "open, stopped";
    case Start::Sounding:
      return "sounding";
    case Start::AtEnd:
      return "at the end";
  }
  return "";
}

TEST_F(MMControlTest, EveryCommandInEveryState) {
  const std::string open = "MMControl1: Open " + cue.string();
  // On a closed player only Open reaches the channel; on an open one, Open is the one command held
  // back. Play at the end is passed on but sounds nothing, since the position stays at the end
  // until a rewind.
  const CommandCase cases[]{
      {Start::Closed, "Open", {open}, true, false},
      {Start::Closed, "Play", {}, false, false},
      {Start::Closed, "Prev", {}, false, false},
      {Start::Closed, "Stop", {}, false, false},
      {Start::Closed, "Close", {}, false, false},
      {Start::Stopped, "Open", {}, true, false},
      {Start::Stopped, "Play", {"MMControl1: Play"}, true, true},
      {Start::Stopped, "Prev", {"MMControl1: Rewind"}, true, false},
      {Start::Stopped, "Stop", {"MMControl1: Stop"}, true, false},
      {Start::Stopped, "Close", {"MMControl1: Close"}, false, false},
      {Start::Sounding, "Open", {}, true, true},
      {Start::Sounding, "Play", {"MMControl1: Play"}, true, true},
      {Start::Sounding, "Prev", {"MMControl1: Rewind"}, true, false},
      {Start::Sounding, "Stop", {"MMControl1: Stop"}, true, false},
      {Start::Sounding, "Close", {"MMControl1: Close"}, false, false},
      {Start::AtEnd, "Open", {}, true, false},
      {Start::AtEnd, "Play", {"MMControl1: Play"}, true, false},
      {Start::AtEnd, "Prev", {"MMControl1: Rewind"}, true, false},
      {Start::AtEnd, "Stop", {"MMControl1: Stop"}, true, false},
      {Start::AtEnd, "Close", {"MMControl1: Close"}, false, false},
  };
  for (const CommandCase& row : cases) {
    SCOPED_TRACE(StartName(row.start) + " + " + row.command);
    // A new device per row starts its channel count again, so every row's player is MMControl1.
    tests::RecordingWaveDevice rowDevice;
    MMControl rowPlayer{{"MMControl1"}, rowDevice.NewChannel(), root};
    rowPlayer.SetDeviceType("WaveAudio");
    rowPlayer.SetFileName("C:\\didude\\4.WAV");
    // Brings the player to the row's starting state by real commands; AtEnd must be sounding
    // first, because FinishSound ignores a silent channel.
    if (row.start != Start::Closed) rowPlayer.SetCommand("Open");
    if (row.start == Start::Sounding || row.start == Start::AtEnd) rowPlayer.SetCommand("Play");
    if (row.start == Start::AtEnd) rowDevice.FinishSound("MMControl1");
    rowDevice.ClearLog();

    rowPlayer.SetCommand(row.command);

    EXPECT_EQ(rowDevice.Log(), row.calls);
    EXPECT_EQ(rowPlayer.IsOpen(), row.openAfter);
    EXPECT_EQ(rowDevice.IsSounding("MMControl1"), row.soundingAfter);
    // The command word reads back even when it had no effect, as for Play on a closed player.
    EXPECT_EQ(rowPlayer.Command(), row.command);
  }
}

TEST_F(MMControlTest, CommandWordsIgnoreLetterCaseAndOthersDoNothing) {
  // Puts the file on disk, since the name given below differs in letter case and the log must show
  // the spelling on disk.
  std::ofstream{cue} << "x";
  player.SetDeviceType("waveaudio");
  player.SetFileName("c:\\DIDUDE\\4.wav");
  player.SetCommand("OPEN");
  player.SetCommand("play");
  player.SetCommand("Eject");
  player.SetCommand("");
  player.SetCommand("pReV");
  EXPECT_EQ(Take(), (Log{"MMControl1: Open " + cue.string(), "MMControl1: Play", "MMControl1: Rewind"}));
}

TEST_F(MMControlTest, OpenNeedsTheWaveDeviceTypeAndAFileThatOpens) {
  struct Row {
    const char* deviceType;
    const char* fileName;
    bool fails;
    bool calls;
  };
  // Just the last row gets as far as the channel; the others stop before it, for a wrong device
  // type, no name, another drive or a folder that isn't there.
  const Row rows[]{
      {"", "C:\\didude\\4.WAV", false, false},
      {"CDAudio", "C:\\didude\\4.WAV", false, false},
      {"WaveAudio", "", false, false},
      {"WaveAudio", "D:\\didude\\4.WAV", false, false},
      {"WaveAudio", "C:\\missing\\4.WAV", false, false},
      {"WaveAudio", "C:\\didude\\4.WAV", true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string{row.deviceType} + " " + row.fileName);
    tests::RecordingWaveDevice rowDevice;
    MMControl rowPlayer{{"MMControl1"}, rowDevice.NewChannel(), root};
    if (row.fails) rowDevice.FailToOpen(cue);
    rowPlayer.SetDeviceType(row.deviceType);
    rowPlayer.SetFileName(row.fileName);
    rowPlayer.SetCommand("Open");
    rowPlayer.SetCommand("Play");
    EXPECT_FALSE(rowPlayer.IsOpen());
    // The failed Open is the single entry: Play is not passed on while the player is closed.
    EXPECT_EQ(rowDevice.Log().size(), row.calls ? 1U : 0U);
    EXPECT_TRUE(rowDevice.Sounding().empty());
  }
}

TEST_F(MMControlTest, SecondPlayCueReplaysFromTheStart) {
  PlayCue("C:\\didude\\4.WAV");
  EXPECT_EQ(Take(), (Log{"MMControl1: Open " + cue.string(), "MMControl1: Play"}));
  // Leaves the position at the end, where Play alone would be silent; hence the Rewind expected
  // before it.
  device.FinishSound("MMControl1");

  PlayCue("C:\\didude\\4.WAV");
  EXPECT_EQ(Take(), (Log{"MMControl1: Rewind", "MMControl1: Play"}));
  EXPECT_EQ(device.Sounding(), (Log{"MMControl1"}));
}

TEST_F(MMControlTest, PlayCueInMidCueStartsAgainFromTheStart) {
  PlayCue("C:\\didude\\4.WAV");
  Take();
  PlayCue("C:\\didude\\4.WAV");
  EXPECT_EQ(Take(), (Log{"MMControl1: Rewind", "MMControl1: Play"}));
  EXPECT_TRUE(device.IsSounding("MMControl1"));
}

TEST_F(MMControlTest, SilenceCueInMidCueStopsAndCloses) {
  PlayCue("C:\\didude\\4.WAV");
  Take();
  SilenceCue();
  EXPECT_EQ(Take(), (Log{"MMControl1: Close"}));
  EXPECT_FALSE(player.IsOpen());
  EXPECT_TRUE(device.Sounding().empty());

  PlayCue("C:\\didude\\4.WAV");
  EXPECT_EQ(Take(), (Log{"MMControl1: Open " + cue.string(), "MMControl1: Play"}));
}

TEST_F(MMControlTest, CommandsOnAPlayerNeverOpenedDoNothing) {
  SilenceCue();
  player.SetCommand("Play");
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(player.IsOpen());
}

TEST_F(MMControlTest, FileNameOnAnOpenPlayerWaitsForCloseAndOpen) {
  std::filesystem::create_directories(root / "rozirar");
  PlayCue("C:\\didude\\4.WAV");
  PlayCue("C:\\rozirar\\5.WAV");
  // The second cue has rewound and replayed the first file, since the open channel keeps it until
  // Close.
  EXPECT_EQ(device.FileOf("MMControl1"), cue);
  player.SetCommand("Close");
  player.SetCommand("Open");
  EXPECT_EQ(device.FileOf("MMControl1"), root / "rozirar" / "5.WAV");
}

TEST_F(MMControlTest, WaitNotifyAndShareableAreKeptOnly) {
  player.SetWait(true);
  player.SetNotify(true);
  player.SetShareable(true);
  EXPECT_TRUE(player.Wait());
  EXPECT_TRUE(player.Notify());
  EXPECT_TRUE(player.Shareable());
  EXPECT_TRUE(Take().empty());
}

}  // namespace
}  // namespace runtime
