#pragma once

#include "runtime/wave_device.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tests {

// A wave device that sounds nothing and writes down every call its channels get, as
// "MMControl2: Open /path", "MMControl2: Play". Channels are named by the order in which
// they are made: the first is prefix + "1". A channel behaves as the interface says
// (sounding, stopped with a position, at the end), so that a test can ask which channels
// sound and let a sound reach its end.
class RecordingWaveDevice final : public runtime::WaveDevice {
 public:
  explicit RecordingWaveDevice(std::string prefix = "MMControl") : prefix_{std::move(prefix)} {}

  std::unique_ptr<runtime::WaveChannel> NewChannel() override {
    state_->channels.push_back(Channel{prefix_ + std::to_string(state_->channels.size() + 1)});
    return std::make_unique<RecordingChannel>(state_, state_->channels.size() - 1);
  }

  // Every call so far, oldest first.
  const std::vector<std::string>& Log() const { return state_->log; }
  void ClearLog() { state_->log.clear(); }

  // From now on, opening this file fails (as a missing or unreadable one does).
  void FailToOpen(const std::filesystem::path& file) { state_->failing.insert(file); }

  bool IsOpen(const std::string& name) const { return Find(name) != nullptr && Find(name)->open; }
  bool IsSounding(const std::string& name) const {
    return Find(name) != nullptr && Find(name)->sounding;
  }
  bool IsAtEnd(const std::string& name) const { return Find(name) != nullptr && Find(name)->atEnd; }
  // The file that the channel has open, empty when closed.
  std::filesystem::path FileOf(const std::string& name) const {
    return Find(name) != nullptr ? Find(name)->file : std::filesystem::path{};
  }
  // The names of the channels sounding now, in the order they were made.
  std::vector<std::string> Sounding() const {
    std::vector<std::string> names;
    for (const Channel& channel : state_->channels) {
      if (channel.sounding) names.push_back(channel.name);
    }
    return names;
  }

  // The sound on `name` reaches its end: it falls silent with the position at the end.
  void FinishSound(const std::string& name) {
    if (Channel* channel = Find(name); channel != nullptr && channel->sounding) {
      channel->sounding = false;
      channel->atEnd = true;
    }
  }

 private:
  struct Channel {
    std::string name;
    bool open{false};
    bool sounding{false};
    bool atEnd{false};
    std::filesystem::path file{};
  };
  struct State {
    std::deque<Channel> channels;
    std::vector<std::string> log;
    std::set<std::filesystem::path> failing;
  };

  class RecordingChannel final : public runtime::WaveChannel {
   public:
    RecordingChannel(std::shared_ptr<State> state, std::size_t index)
        : state_{std::move(state)}, index_{index} {}

    bool Open(const std::filesystem::path& file) override {
      Note("Open " + file.string());
      Channel& channel = Self();
      channel = Channel{channel.name};
      if (state_->failing.count(file) != 0) return false;
      channel.open = true;
      channel.file = file;
      return true;
    }
    void Play() override {
      Note("Play");
      Channel& channel = Self();
      if (channel.open && !channel.atEnd) channel.sounding = true;
    }
    void Stop() override {
      Note("Stop");
      Self().sounding = false;
    }
    void Rewind() override {
      Note("Rewind");
      Self().sounding = false;
      Self().atEnd = false;
    }
    void Close() override {
      Note("Close");
      Channel& channel = Self();
      channel = Channel{channel.name};
    }

   private:
    Channel& Self() { return state_->channels[index_]; }
    void Note(const std::string& call) { state_->log.push_back(Self().name + ": " + call); }

    std::shared_ptr<State> state_;
    std::size_t index_;
  };

  const Channel* Find(const std::string& name) const {
    const auto it = std::find_if(state_->channels.begin(), state_->channels.end(),
                                 [&](const Channel& channel) { return channel.name == name; });
    return it == state_->channels.end() ? nullptr : &*it;
  }
  Channel* Find(const std::string& name) {
    return const_cast<Channel*>(std::as_const(*this).Find(name));
  }

  std::string prefix_;
  std::shared_ptr<State> state_{std::make_shared<State>()};
};

}  // namespace tests
