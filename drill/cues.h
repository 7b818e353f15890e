#pragma once

#include "runtime/mm_control.h"

#include <string>

namespace drill {

inline const std::string kPromptCue{"C:\\didude\\3.WAV"};
inline const std::string kRightCue{"C:\\didude\\4.WAV"};
inline const std::string kWrongCue{"C:\\didude\\5.WAV"};
inline const std::string kOpeningCue{"C:\\rozirar\\5.WAV"};
inline const std::string kFirstClosingCue{"C:\\didude\\so2.WAV"};
inline const std::string kSecondClosingCue{"C:\\didude\\Ahlples7.WAV"};

// Plays `path` on `player` from its start and returns while it sounds.
void PlayCue(runtime::MMControl& player, const std::string& path);

// Stops whatever `player` sounds and leaves it closed.
void SilenceCue(runtime::MMControl& player);

}  // namespace drill
