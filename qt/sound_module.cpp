// The entry of the sound module: the program finds it by name with dlsym.
#include "qt/sound_module.h"
#include "qt/wave_device.h"

extern "C" __attribute__((visibility("default"))) runtime::WaveDevice* tilmora_new_wave_device() {
  return new qtrt::QtWaveDevice;
}
