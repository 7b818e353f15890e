// How the sound cues cost: the time PlayCue takes to return (goal: under 1 ms median,
// for a 10 KB and a 100 MB file alike), from "Play" to the first audio handed to the
// sound server (goal: under 30 ms), and the CPU used while one cue sounds (goal: under
// 2 % of one core). Needs a sound server: eval "$(scripts/sound-server start DIR)".
#include "drill/cues.h"
#include "qt/sound_diagnostics.h"
#include "qt/wave_device.h"
#include "runtime/mm_control.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <sndfile.h>

#include <sys/resource.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path kRoot{fs::temp_directory_path() / "tilmora_sound_bench" / "drive_c"};

void Spin(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

// A 16-bit stereo 44.1 kHz tone of about `bytes`, made once.
void MakeCue(const std::string& name, std::int64_t bytes) {
  const fs::path file = kRoot / "didude" / name;
  if (fs::exists(file) && static_cast<std::int64_t>(fs::file_size(file)) >= bytes) return;
  fs::create_directories(file.parent_path());
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
  std::vector<short> chunk(2 * 44100);
  for (std::size_t i = 0; i < chunk.size(); ++i) {
    chunk[i] = static_cast<short>(((i / 2) % 100 < 50) ? 3000 : -3000);
  }
  for (std::int64_t frames = bytes / 4; frames > 0; frames -= 44100) {
    sf_writef_short(out, chunk.data(), std::min<std::int64_t>(frames, 44100));
  }
  sf_close(out);
}

using drill::PlayCue;
using drill::SilenceCue;

// "result NAME key=value ...", one line a figure for bench/run, printed after the
// benchmark's own table.
std::vector<std::string> results;
void Result(const std::string& name, std::initializer_list<std::pair<const char*, double>> values) {
  std::string line{"result " + name};
  for (const auto& [key, value] : values) {
    char number[32];
    std::snprintf(number, sizeof number, "%.3f", value);
    line += std::string{" "} + key + "=" + number;
  }
  results.push_back(line);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

// PlayCue on a closed player (so "Open" opens the file) and on one left open by the cue
// before (so "Prev" rewinds it), alternately.
void BM_PlayCueReturns(benchmark::State& state, const std::string& name, std::int64_t bytes) {
  MakeCue(name, bytes);
  qtrt::QtWaveDevice device;
  runtime::MMControl player{{"MMControl2"}, device.NewChannel(), kRoot};
  const std::string path = "C:\\didude\\" + name;
  PlayCue(player, path);
  Spin(200);
  std::vector<double> closed;
  std::vector<double> open;
  bool close = true;
  for (auto _ : state) {
    state.PauseTiming();
    if (close) SilenceCue(player);
    // Let the sound thread catch up, as the drill's seconds between cues do.
    Spin(3);
    state.ResumeTiming();
    const auto start = Clock::now();
    PlayCue(player, path);
    const auto took = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    (close ? closed : open).push_back(took);
    close = !close;
  }
  SilenceCue(player);
  state.counters["median_us_closed"] = Median(closed);
  state.counters["median_us_open"] = Median(open);
  const std::string size{bytes >= 1'000'000 ? std::to_string(bytes / 1'000'000) + "MB"
                                            : std::to_string(bytes / 1'000) + "KB"};
  Result("playcue_return_" + size,
         {{"closed_median_us", Median(closed)}, {"open_median_us", Median(open)}});
}

void BM_PlayToFirstAudio(benchmark::State& state) {
  MakeCue("10k.WAV", 10'000);
  qtrt::QtWaveDevice device;
  runtime::MMControl player{{"MMControl1"}, device.NewChannel(), kRoot};
  PlayCue(player, "C:\\didude\\10k.WAV");
  Spin(300);
  std::vector<double> delays;
  for (auto _ : state) {
    state.PauseTiming();
    SilenceCue(player);
    Spin(50);
    const std::uint64_t before = qtrt::BytesHandedToServer();
    state.ResumeTiming();
    const auto start = Clock::now();
    PlayCue(player, "C:\\didude\\10k.WAV");
    while (qtrt::BytesHandedToServer() == before && Clock::now() - start < std::chrono::seconds{2}) {
      std::this_thread::sleep_for(std::chrono::microseconds{20});
    }
    delays.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  SilenceCue(player);
  const double median{Median(delays)};
  const double longest{delays.empty() ? 0.0 : *std::max_element(delays.begin(), delays.end())};
  state.counters["median_ms"] = median;
  state.counters["max_ms"] = longest;
  Result("play_to_first_audio", {{"median_ms", median}, {"max_ms", longest}});
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The whole process, its sound thread and libpulse's included, over 4 s of one cue.
void BM_CpuWhileOneCueSounds(benchmark::State& state) {
  MakeCue("long.WAV", 44100LL * 4 * 10);
  qtrt::QtWaveDevice device;
  runtime::MMControl player{{"MMControl1"}, device.NewChannel(), kRoot};
  double percent = 0.0;
  for (auto _ : state) {
    PlayCue(player, "C:\\didude\\long.WAV");
    Spin(500);
    const double cpu = CpuSeconds();
    const auto start = Clock::now();
    Spin(4000);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    percent = 100.0 * (CpuSeconds() - cpu) / wall;
    SilenceCue(player);
  }
  state.counters["cpu_percent"] = percent;
  Result("cpu_while_sounding", {{"percent", percent}});
}

BENCHMARK_CAPTURE(BM_PlayCueReturns, 10KB, std::string{"10k.WAV"}, 10'000LL)
    ->Iterations(400)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlayCueReturns, 100MB, std::string{"100m.WAV"}, 100'000'000LL)
    ->Iterations(400)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayToFirstAudio)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CpuWhileOneCueSounds)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app{argc, argv};
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const std::string& line : results) std::printf("%s\n", line.c_str());
  return 0;
}
