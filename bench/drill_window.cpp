/*
 * Writes sine-wave WAV files under the names the drill's cues go by, applies the application-wide
 * Qt settings, and picks quantiles from measured figures.
 */
#include "bench/drill_window.h"

#include "qt/fonts.h"

#include <QApplication>
#include <QIcon>
#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace bench {
namespace {

void WriteTone(const std::filesystem::path& file, double hertz) {
  std::filesystem::create_directories(file.parent_path());
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
  if (out == nullptr) return;
  // Multiplying before dividing keeps the integer arithmetic exact: 17640 frames, where 4 / 10
  // alone would be 0.
  const int frames{44100 * 4 / 10};
  std::vector<short> samples(static_cast<std::size_t>(frames) * 2);
  for (int f = 0; f < frames; ++f) {
    const auto value = static_cast<short>(6000 * std::sin(6.283185307179586 * hertz * f / 44100));
    // Both channels of the interleaved frame get the same sample.
    samples[2 * static_cast<std::size_t>(f)] = value;
    samples[2 * static_cast<std::size_t>(f) + 1] = value;
  }
  sf_writef_short(out, samples.data(), frames);
  sf_close(out);
}

}  // namespace

void PrepareApplication() {
  qtrt::InstallFontSubstitutions();
  QApplication::setLayoutDirection(Qt::RightToLeft);
  QApplication::setWindowIcon(QIcon{QStringLiteral(":/art/tilmora.ico")});
}

std::filesystem::path MakeCueDrive(const std::filesystem::path& dir) {
  const std::filesystem::path drive{dir / "drive_c"};
  // Leftovers of an earlier run go first, so the drive holds just these cues.
  std::filesystem::remove_all(drive);
  const struct {
    const char* file;
    double hertz;
  } cues[] = {{"rozirar/5.WAV", 1100}, {"didude/3.WAV", 500},    {"didude/4.WAV", 700},
              {"didude/5.WAV", 900},   {"didude/so2.WAV", 1300}, {"didude/Ahlples7.WAV", 1500}};
  for (const auto& cue : cues) WriteTone(drive / cue.file, cue.hertz);
  return drive;
}

double Quantile(std::vector<double> values, double share) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  // Half of five values gives 2.5, rounded up to rank 3, the third smallest; share 0 gives rank 0,
  // which the clamp lifts to 1, the minimum.
  const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size())));
  return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

}  // namespace bench
