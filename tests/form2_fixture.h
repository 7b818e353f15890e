/*
 * Runs Form2 with test doubles in place of real time, chance, sound and program end. Start queues
 * the draws of a question, builds the form on the platform and raises its Load; a test then raises
 * events through Button or Form and moves time with Advance. The channels that CueLog hands out
 * write to one shared list and one map of sounding cues. The folder of cue files lasts as long as
 * the fixture.
 */
#pragma once

#include "drill/form2.h"
#include "runtime/manual_clock.h"
#include "runtime/random_source.h"
#include "runtime/wave_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <unistd.h>

namespace drill::testing {

// Logs what reaches each player's sound output, as "MMControl2 Open didude/4.WAV".
class CueLog final : public runtime::WaveDevice {
 public:
  explicit CueLog(std::filesystem::path root) : root_{std::move(root)} {}

  // Numbers follow the order of the calls, from 1, so expected names depend on the order in which
  // the form makes its players. Each channel refers back to this log, which must outlive it.
  std::unique_ptr<runtime::WaveChannel> NewChannel() override {
    return std::make_unique<Channel>(*this, "MMControl" + std::to_string(++channels_));
  }

  std::vector<std::string> Take() { return std::exchange(entries_, {}); }
  // Forgets the players, for a new form.
  void Reset() {
    channels_ = 0;
    entries_.clear();
    sounding_.clear();
  }
  const std::vector<std::string>& Entries() const { return entries_; }
  // The cues that sound now, as "MMControl2 didude/4.WAV".
  std::vector<std::string> Sounding() const {
    // Follows the map's order, by name as text, so MMControl10 would stand before MMControl2.
    std::vector<std::string> sounding;
    for (const auto& [name, file] : sounding_) sounding.push_back(name + " " + file);
    return sounding;
  }

 private:
  class Channel final : public runtime::WaveChannel {
   public:
    Channel(CueLog& log, std::string name) : log_{log}, name_{std::move(name)} {}
    bool Open(const std::filesystem::path& file) override {
      file_ = std::filesystem::relative(file, log_.root_).generic_string();
      log_.Add(name_ + " Open " + file_);
      // A missing file is logged too; the false result tells the caller.
      return std::filesystem::is_regular_file(file);
    }
    void Play() override {
      log_.Add(name_ + " Play");
      log_.sounding_[name_] = file_;
    }
    void Stop() override { Silence("Stop"); }
    void Rewind() override { Silence("Rewind"); }
    void Close() override { Silence("Close"); }

   private:
    // Logs the call even when the player is silent, since erasing an absent name does nothing.
    void Silence(const char* what) {
      log_.Add(name_ + " " + what);
      log_.sounding_.erase(name_);
    }
    CueLog& log_;
    std::string name_;
    std::string file_;
  };

  void Add(std::string entry) { entries_.push_back(std::move(entry)); }

  std::filesystem::path root_;
  int channels_{0};
  std::vector<std::string> entries_;
  std::map<std::string, std::string> sounding_;
};

class RecordedEnd final : public runtime::ProgramEnd {
 public:
  void EndNow() override { ++ends; }
  void EndAfterFailure(const std::string& what) override { failures.push_back(what); }
  int ends{0};
  std::vector<std::string> failures;
};

// Form2 on a manual clock, scripted draws and a drive C holding the six cue files.
class Form2Fixture : public ::testing::Test {
 protected:
  Form2Fixture() {
    for (const char* file : {"didude/3.WAV", "didude/4.WAV", "didude/5.WAV", "didude/so2.WAV",
                             "didude/Ahlples7.WAV", "rozirar/5.WAV"}) {
      const auto path = root_ / file;
      std::filesystem::create_directories(path.parent_path());
      std::ofstream{path} << "RIFF";
    }
  }
  ~Form2Fixture() override { std::filesystem::remove_all(root_); }

  // Makes the form and raises its Load, drawing the first question with `digit`.
  void Start(int digit = 4) {
    QueueQuestion(digit);
    form_ = std::make_unique<Form2>(platform_);
    form_->Load();
  }

  // The draws of the next question: its last digit, then row 2 with leading part 45.
  void QueueQuestion(int digit, int row = 2, double r3 = 0.4567) {
    // The added half puts the draw mid-tenth: 7 gives 0.75, so rounding cannot tip it into a
    // neighbouring digit.
    random_.Push((digit + 0.5) / 10);
    random_.Push((row + 0.5) / 10);
    random_.Push(r3);
  }

  Form2& Form() { return *form_; }
  runtime::CommandButton& Button(const char* name) { return form_->GetButton(name); }
  const std::string& Caption(const char* label) { return form_->GetLabel(label).Caption(); }
  void Advance(int ms) { clock_.Advance(runtime::Milliseconds{ms}); }

  // Comes first because the log and the platform are built from it. The process id and test name
  // keep tests that run side by side apart.
  std::filesystem::path root_{std::filesystem::temp_directory_path() /
                              ("tilmora-drive-" + std::to_string(::getpid()) + "-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name())};
  runtime::ManualClock clock_;
  runtime::ScriptedRandom random_;
  CueLog cues_{root_};
  RecordedEnd end_;
  runtime::Platform platform_{clock_, random_, cues_, end_, root_};
  // Comes last so that it is destroyed before the platform it was made with.
  std::unique_ptr<Form2> form_;
};

}  // namespace drill::testing
