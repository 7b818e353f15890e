#include "qt/module_wave_device.h"

#include "qt/sound_module.h"

#include <QTimer>

#include <dlfcn.h>
#include <utility>

namespace qtrt {
namespace {

// The window's first frame is on the screen well within this; the opening cue is 1 s off.
constexpr int kLoadAfterMilliseconds{200};

class ModuleChannel final : public runtime::WaveChannel {
 public:
  explicit ModuleChannel(ModuleWaveDevice& device) : device_{device} {}

  bool Open(const std::filesystem::path& file) override {
    if (!channel_) {
      if (runtime::WaveDevice* device = device_.Device()) channel_ = device->NewChannel();
    }
    return channel_ && channel_->Open(file);
  }
  // Nothing can sound on a channel that never opened.
  void Play() override {
    if (channel_) channel_->Play();
  }
  void Stop() override {
    if (channel_) channel_->Stop();
  }
  void Rewind() override {
    if (channel_) channel_->Rewind();
  }
  void Close() override {
    if (channel_) channel_->Close();
  }

 private:
  ModuleWaveDevice& device_;
  std::unique_ptr<runtime::WaveChannel> channel_;
};

}  // namespace

ModuleWaveDevice::ModuleWaveDevice(std::filesystem::path module) : module_{std::move(module)} {}

// The module stays loaded: its threads and Qt's objects may outlive the device.
ModuleWaveDevice::~ModuleWaveDevice() = default;

void ModuleWaveDevice::LoadSoon() {
  QTimer::singleShot(kLoadAfterMilliseconds, [this] { Device(); });
}

std::unique_ptr<runtime::WaveChannel> ModuleWaveDevice::NewChannel() {
  return std::make_unique<ModuleChannel>(*this);
}

runtime::WaveDevice* ModuleWaveDevice::Device() {
  if (tried_) return device_.get();
  tried_ = true;
  void* module = dlopen(module_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) return nullptr;
  const auto make = reinterpret_cast<decltype(&tilmora_new_wave_device)>(dlsym(module, "tilmora_new_wave_device"));
  if (make != nullptr) device_.reset(make());
  return device_.get();
}

}  // namespace qtrt
