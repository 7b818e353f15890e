target_sources(tilmora_qt PRIVATE
  sound_conversion.cpp
  wave_device.cpp
  wave_stream.cpp
)
