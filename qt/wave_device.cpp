#include "qt/wave_device.h"

#include "qt/sound_conversion.h"
#include "qt/sound_diagnostics.h"
#include "qt/wave_stream.h"

#include <pulse/context.h>
#include <pulse/mainloop.h>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>

#include <pthread.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

namespace qtrt {
namespace {

// The sink's buffer: short enough that Stop knows the position heard, long enough to ride
// out a late feed. The feed tops it up well within it.
constexpr int kBufferMicroseconds{200'000};
constexpr int kFeedMilliseconds{20};
constexpr std::size_t kChunkFrames{2048};
// How long the end of the program waits for the sound thread to let go of its sinks.
constexpr int kShutdownMilliseconds{2000};

std::atomic<std::uint64_t> handedBytes{0};

// Qt's PulseAudio code prints its complaints (no server, connection lost, stream
// failed) on whatever thread meets them: ours and libpulse's own. The drill prints
// nothing, so those threads are kept quiet; every other message goes on as before.
thread_local bool onSoundThread{false};
// Set once, before the first message can reach QuietOnSoundThreads, yet read on any thread.
std::atomic<QtMessageHandler> previousHandler{nullptr};

bool OnPulseThread() {
  char name[16]{};
  if (pthread_getname_np(pthread_self(), name, sizeof name) != 0) return false;
  return std::strcmp(name, "threaded-ml") == 0;
}

void QuietOnSoundThreads(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (onSoundThread || OnPulseThread()) return;
  if (const QtMessageHandler previous{previousHandler.load()}) previous(type, context, text);
}

void SilenceSoundThreads() {
  static std::once_flag once;
  std::call_once(once, [] { previousHandler = qInstallMessageHandler(QuietOnSoundThreads); });
}

QAudioFormat::SampleFormat QtSampleFormat(SampleKind kind) {
  switch (kind) {
    case SampleKind::Int16:
      return QAudioFormat::Int16;
    case SampleKind::Int32:
      return QAudioFormat::Int32;
    case SampleKind::Float:
      return QAudioFormat::Float;
  }
  return QAudioFormat::Float;
}

OutputLimits LimitsOf(const QAudioDevice& device) {
  const QList<QAudioFormat::SampleFormat> formats = device.supportedSampleFormats();
  const QAudioFormat preferred = device.preferredFormat();
  OutputLimits limits;
  limits.minRate = device.minimumSampleRate();
  limits.maxRate = device.maximumSampleRate();
  limits.maxChannels = std::min(device.maximumChannelCount(), limits.maxChannels);
  limits.takesInt16 = formats.contains(QAudioFormat::Int16);
  limits.takesInt32 = formats.contains(QAudioFormat::Int32);
  limits.takesFloat = formats.contains(QAudioFormat::Float);
  if (preferred.sampleRate() > 0) limits.preferredRate = preferred.sampleRate();
  if (preferred.channelCount() > 0) limits.preferredChannels = preferred.channelCount();
  return limits;
}

void FloatToInt(const float* in, std::size_t samples, SampleKind kind, void* out) {
  for (std::size_t i = 0; i < samples; ++i) {
    const double x = std::clamp(static_cast<double>(in[i]), -1.0, 1.0);
    if (kind == SampleKind::Int16) {
      static_cast<std::int16_t*>(out)[i] = static_cast<std::int16_t>(x * 32767.0);
    } else {
      static_cast<std::int32_t*>(out)[i] = static_cast<std::int32_t>(x * 2147483647.0);
    }
  }
}

// Qt 6.4 reaches the sound server once, at its first audio call; if no server answers
// then, it never tries again, and a server started after the program would go unheard
// for the whole run. So until a server has answered, each cue first asks libpulse (Qt's
// own sound library) whether one is there, and Qt's audio waits for it.
class ServerCheck {
 public:
  bool Reached() {
    if (reached_) return true;
    const auto now = std::chrono::steady_clock::now();
    // A cue's Open and Play come together: one question serves both.
    if (asked_ && now - lastAsked_ < std::chrono::milliseconds{200}) return false;
    reached_ = Answers(!asked_);
    asked_ = true;
    lastAsked_ = now;
    return reached_;
  }

 private:
  // Connects to the server that the user's setup names, as Qt does; only the first time
  // may a server be spawned, as Qt's own first try would. One that has not finished the
  // handshake within a second counts as none.
  static bool Answers(bool mayAutospawn) {
    pa_mainloop* loop{pa_mainloop_new()};
    if (loop == nullptr) return false;
    pa_context* context{pa_context_new(pa_mainloop_get_api(loop), "tilmora")};
    pa_context_state_t state{PA_CONTEXT_UNCONNECTED};
    const pa_context_flags_t flags{mayAutospawn ? PA_CONTEXT_NOFLAGS : PA_CONTEXT_NOAUTOSPAWN};
    if (context != nullptr && pa_context_connect(context, nullptr, flags, nullptr) >= 0) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds{1};
      for (state = pa_context_get_state(context); PA_CONTEXT_IS_GOOD(state) && state != PA_CONTEXT_READY;
           state = pa_context_get_state(context)) {
        const auto left =
            std::chrono::duration_cast<std::chrono::microseconds>(until - std::chrono::steady_clock::now())
                .count();
        if (left <= 0 || pa_mainloop_prepare(loop, static_cast<int>(left)) < 0 || pa_mainloop_poll(loop) < 0 ||
            pa_mainloop_dispatch(loop) < 0) {
          break;
        }
      }
    }
    if (context != nullptr) {
      pa_context_disconnect(context);
      pa_context_unref(context);
    }
    pa_mainloop_free(loop);
    return state == PA_CONTEXT_READY;
  }

  bool reached_{false};
  bool asked_{false};
  std::chrono::steady_clock::time_point lastAsked_{};
};

class Output;

// One channel's sound, on the sound thread: its stream, where it stands, and the feed
// into its sink.
class Player {
 public:
  void Open(std::shared_ptr<WaveStream> stream, Output& output);
  void Play(Output& output);
  void Stop(Output& output) { Cut(output); }
  void Rewind(Output& output);
  void Close(Output& output);
  void Retire(Output& output);
  // Tops up the sink; false once this player needs no more feeding.
  bool Feed();

 private:
  enum class State { Stopped, Sounding, Draining };

  bool Drain();
  std::size_t Produce(std::size_t frames);
  bool Write(const char* data, std::size_t bytes);
  void Cut(Output& output);
  void Lost();

  std::shared_ptr<WaveStream> stream_;
  std::unique_ptr<FrameConverter> converter_;
  OutputPlan plan_;
  QAudioFormat format_;
  QAudioSink* sink_{nullptr};
  QIODevice* io_{nullptr};
  State state_{State::Stopped};
  std::int64_t startFrame_{0};
  std::size_t frameBytes_{0};
  std::size_t written_{0};
  std::chrono::steady_clock::time_point drainStart_{};
  std::vector<char> buffer_;
  std::vector<float> floats_;
};

// The sound thread's side of the device: every sink ever made, and the feed timer,
// which runs only while some player sounds.
class Output {
 public:
  Output() {
    timer_.setInterval(kFeedMilliseconds);
    timer_.callOnTimeout([this] { Tick(); });
  }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  ~Output() {
    timer_.stop();
    for (Entry& entry : sinks_) entry.sink->stop();
    // Qt's PulseAudio sink runs this thread's event loop as it goes, so nothing may be
    // left for that loop to run.
    sounding_.clear();
    sinks_.clear();
  }

  // A sink kept for `owner` in `format`, or an idle one, or a new one; sinks are never
  // destroyed before the device ends.
  QAudioSink* SinkFor(const Player* owner, const QAudioDevice& device, const QAudioFormat& format) {
    Entry* idle = nullptr;
    for (Entry& entry : sinks_) {
      if (entry.device != device.id() || entry.format != format) continue;
      if (entry.owner == owner) return entry.sink.get();
      if (entry.owner == nullptr && idle == nullptr) idle = &entry;
    }
    if (idle != nullptr) {
      idle->owner = owner;
      return idle->sink.get();
    }
    auto sink = std::make_unique<QAudioSink>(device, format);
    if (sink->isNull()) return nullptr;
    sinks_.push_back(Entry{std::move(sink), device.id(), format, owner});
    return sinks_.back().sink.get();
  }

  void Release(const Player* owner) {
    for (Entry& entry : sinks_) {
      if (entry.owner != owner) continue;
      entry.sink->stop();
      entry.owner = nullptr;
    }
  }

  void StartFeeding(Player* player) {
    if (std::find(sounding_.begin(), sounding_.end(), player) == sounding_.end()) {
      sounding_.push_back(player);
    }
    if (!timer_.isActive()) timer_.start();
  }

  void StopFeeding(Player* player) {
    sounding_.erase(std::remove(sounding_.begin(), sounding_.end(), player), sounding_.end());
    if (sounding_.empty()) timer_.stop();
  }

  bool ServerReached() { return server_.Reached(); }

 private:
  struct Entry {
    std::unique_ptr<QAudioSink> sink;
    QByteArray device;
    QAudioFormat format;
    const Player* owner;
  };

  void Tick() {
    const std::vector<Player*> sounding = sounding_;
    for (Player* player : sounding) {
      if (!player->Feed()) StopFeeding(player);
    }
  }

  std::vector<Entry> sinks_;
  std::vector<Player*> sounding_;
  QTimer timer_;
  ServerCheck server_;
};

void Player::Open(std::shared_ptr<WaveStream> stream, Output& output) {
  Close(output);
  stream_ = std::move(stream);
  // The first "Open" is where the sound server is first reached, here and not at Play.
  if (output.ServerReached()) (void)QMediaDevices::defaultAudioOutput();
}

void Player::Play(Output& output) {
  if (!stream_ || state_ != State::Stopped || stream_->AtEnd() || !output.ServerReached()) return;
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull()) return;
  plan_ = PlanOutput(stream_->Rate(), stream_->Channels(), stream_->NativeKind(), LimitsOf(device));
  if (!plan_.playable) return;
  QAudioFormat format;
  format.setSampleRate(plan_.rate);
  format.setChannelCount(plan_.channels);
  format.setSampleFormat(QtSampleFormat(plan_.kind));
  format_ = format;
  sink_ = output.SinkFor(this, device, format);
  if (sink_ == nullptr) return;
  sink_->setBufferSize(format.bytesForDuration(kBufferMicroseconds));
  io_ = sink_->start();
  if (io_ == nullptr) return;

  if (plan_.convert) {
    converter_ = std::make_unique<FrameConverter>(stream_->Rate(), stream_->Channels(),
                                                  plan_.rate, plan_.channels);
  } else {
    converter_.reset();
  }
  frameBytes_ = static_cast<std::size_t>(plan_.channels) * BytesPerSample(plan_.kind);
  buffer_.assign(kChunkFrames * frameBytes_, 0);
  startFrame_ = stream_->Position();
  written_ = 0;
  state_ = State::Sounding;
  if (Feed()) output.StartFeeding(this);
}

bool Player::Feed() {
  if (state_ == State::Draining) return Drain();
  if (state_ != State::Sounding) return false;
  const qsizetype free = sink_->bytesFree();
  // A failed stream reports no room as -1; the server is gone or has dropped us.
  if (free < 0 || sink_->state() == QAudio::StoppedState) {
    Lost();
    return false;
  }
  std::size_t room = static_cast<std::size_t>(free) / frameBytes_;
  while (room > 0) {
    const std::size_t frames = Produce(std::min(room, kChunkFrames));
    if (frames == 0) {
      // The server starts a stream only once its buffer has filled, so a sound shorter
      // than that is followed by silence up to it.
      const auto target = static_cast<std::size_t>(std::max<qsizetype>(sink_->bufferSize(), 0));
      std::size_t pad = target > written_ ? target - written_ : 0;
      pad = std::min(pad, room * frameBytes_);
      std::fill(buffer_.begin(), buffer_.end(), char{0});
      while (pad > 0) {
        const std::size_t bytes = std::min(pad, buffer_.size());
        if (!Write(buffer_.data(), bytes)) break;
        pad -= bytes;
      }
      state_ = State::Draining;
      drainStart_ = std::chrono::steady_clock::now();
      return Drain();
    }
    if (!Write(buffer_.data(), frames * frameBytes_)) {
      Lost();
      return false;
    }
    room -= frames;
  }
  return true;
}

bool Player::Drain() {
  // Once the server has played all it was given, the sink lets go of its stream, so that
  // nothing runs (Qt's own timer included) until the next cue.
  const qint64 writtenUs = format_.durationForBytes(static_cast<qint32>(
      std::min<std::size_t>(written_, static_cast<std::size_t>(std::numeric_limits<qint32>::max()))));
  const qint64 heardUs = sink_->processedUSecs();
  const auto waited = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - drainStart_)
                          .count();
  if (heardUs < writtenUs && waited < kBufferMicroseconds * 4 + 500'000) return true;
  sink_->stop();
  io_ = nullptr;
  state_ = State::Stopped;
  return false;
}

std::size_t Player::Produce(std::size_t frames) {
  if (!converter_) return stream_->Read(plan_.kind, buffer_.data(), frames);
  floats_.resize(frames * static_cast<std::size_t>(plan_.channels));
  const std::size_t got = converter_->Convert(*stream_, floats_.data(), frames);
  const std::size_t samples = got * static_cast<std::size_t>(plan_.channels);
  if (plan_.kind == SampleKind::Float) {
    std::memcpy(buffer_.data(), floats_.data(), samples * sizeof(float));
  } else {
    FloatToInt(floats_.data(), samples, plan_.kind, buffer_.data());
  }
  return got;
}

bool Player::Write(const char* data, std::size_t bytes) {
  const qint64 done = io_->write(data, static_cast<qint64>(bytes));
  if (done <= 0) return false;
  handedBytes += static_cast<std::uint64_t>(done);
  written_ += static_cast<std::size_t>(done);
  return true;
}

void Player::Cut(Output& output) {
  if (state_ == State::Stopped) return;
  // The position stays where the sound was heard to, not where reading had got to.
  const qint64 heard = sink_->processedUSecs();
  const auto frames = static_cast<std::int64_t>(static_cast<double>(heard) *
                                                static_cast<double>(stream_->Rate()) / 1e6);
  const std::int64_t at = std::clamp(startFrame_ + frames, startFrame_, stream_->Position());
  sink_->stop();
  io_ = nullptr;
  state_ = State::Stopped;
  output.StopFeeding(this);
  stream_->Seek(at);
  if (converter_) converter_->Reset();
}

void Player::Lost() {
  sink_->stop();
  io_ = nullptr;
  state_ = State::Stopped;
}

void Player::Rewind(Output& output) {
  if (!stream_) return;
  Cut(output);
  stream_->Seek(0);
  if (converter_) converter_->Reset();
}

void Player::Close(Output& output) {
  if (!stream_) return;
  Cut(output);
  stream_.reset();
  converter_.reset();
}

void Player::Retire(Output& output) {
  Close(output);
  output.StopFeeding(this);
  output.Release(this);
}

// The thread that every Qt audio call of one device runs on, in the order posted.
class SoundThread {
 public:
  // Empty without a QCoreApplication: there is no event loop to play on, so all is silent.
  static std::shared_ptr<SoundThread> Start() {
    if (QCoreApplication::instance() == nullptr) return nullptr;
    SilenceSoundThreads();
    auto sound = std::shared_ptr<SoundThread>{new SoundThread};
    std::weak_ptr<SoundThread> weak = sound;
    // Should the application go first, the sinks go with it, while Qt still runs.
    sound->appGone_ = QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [weak] {
      if (auto alive = weak.lock()) alive->Shutdown();
    });
    return sound;
  }

  SoundThread(const SoundThread&) = delete;
  SoundThread& operator=(const SoundThread&) = delete;
  ~SoundThread() {
    QObject::disconnect(appGone_);
    Shutdown();
  }

  void Post(std::function<void(Output&)> task) {
    const std::lock_guard lock{mutex_};
    if (!accepting_) return;
    Worker* worker = worker_;
    QMetaObject::invokeMethod(
        worker,
        [worker, task = std::move(task)] {
          if (!worker->output) worker->output = std::make_unique<Output>();
          task(*worker->output);
        },
        Qt::QueuedConnection);
  }

 private:
  struct Worker : QObject {
    std::unique_ptr<Output> output;
  };

  SoundThread() : thread_{new QThread}, worker_{new Worker} {
    QObject::connect(thread_, &QThread::started, [] { onSoundThread = true; });
    worker_->moveToThread(thread_);
    thread_->start();
  }

  void Shutdown() {
    {
      const std::lock_guard lock{mutex_};
      if (!accepting_) return;
      accepting_ = false;
    }
    Worker* worker = worker_;
    QMetaObject::invokeMethod(
        worker,
        [worker] {
          worker->output.reset();
          QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    if (thread_->wait(QDeadlineTimer{kShutdownMilliseconds})) {
      delete worker_;
      delete thread_;
    }
    // Otherwise a Qt call is stuck on a server that failed mid-way: the thread and what
    // it holds are left to the end of the process rather than destroyed under it.
    worker_ = nullptr;
    thread_ = nullptr;
  }

  std::mutex mutex_;
  bool accepting_{true};
  QThread* thread_;
  Worker* worker_;
  QMetaObject::Connection appGone_;
};

}  // namespace

// What a device and its channels share: the sound thread, started at the first "Open".
class SoundLink {
 public:
  SoundThread* Thread() {
    if (!started_) {
      started_ = true;
      thread_ = SoundThread::Start();
    }
    return thread_.get();
  }
  SoundThread* Running() const { return thread_.get(); }

 private:
  bool started_{false};
  std::shared_ptr<SoundThread> thread_;
};

namespace {

class QtWaveChannel final : public runtime::WaveChannel {
 public:
  explicit QtWaveChannel(std::shared_ptr<SoundLink> link) : link_{std::move(link)} {}
  QtWaveChannel(const QtWaveChannel&) = delete;
  QtWaveChannel& operator=(const QtWaveChannel&) = delete;
  ~QtWaveChannel() override {
    Send([](Player& player, Output& output) { player.Retire(output); });
  }

  bool Open(const std::filesystem::path& file) override {
    std::shared_ptr<WaveStream> stream = WaveStream::Open(file);
    if (!stream) {
      Close();
      return false;
    }
    if (SoundThread* sound = link_->Thread()) {
      sound->Post([player = player_, stream = std::move(stream)](Output& output) mutable {
        player->Open(std::move(stream), output);
      });
    }
    return true;
  }
  void Play() override {
    Send([](Player& player, Output& output) { player.Play(output); });
  }
  void Stop() override {
    Send([](Player& player, Output& output) { player.Stop(output); });
  }
  void Rewind() override {
    Send([](Player& player, Output& output) { player.Rewind(output); });
  }
  void Close() override {
    Send([](Player& player, Output& output) { player.Close(output); });
  }

 private:
  template <typename Command>
  void Send(Command command) {
    if (SoundThread* sound = link_->Running()) {
      sound->Post([player = player_, command](Output& output) { command(*player, output); });
    }
  }

  std::shared_ptr<SoundLink> link_;
  // Touched only on the sound thread; shared so that it outlives commands still queued.
  std::shared_ptr<Player> player_{std::make_shared<Player>()};
};

}  // namespace

std::unique_ptr<runtime::WaveChannel> QtWaveDevice::NewChannel() {
  if (!link_) link_ = std::make_shared<SoundLink>();
  return std::make_unique<QtWaveChannel>(link_);
}

std::uint64_t BytesHandedToServer() { return handedBytes.load(); }

}  // namespace qtrt
