#pragma once

#include "runtime/wave_device.h"

// What the sound module exports: a new wave device, which the caller owns.
extern "C" runtime::WaveDevice* tilmora_new_wave_device();
