#include "drill/cues.h"

namespace drill {

void PlayCue(runtime::MMControl& player, const std::string& path) {
  player.SetNotify(false);
  player.SetWait(true);
  player.SetShareable(false);
  player.SetDeviceType("WaveAudio");
  player.SetFileName(path);
  // "Prev" rewinds a player left open by its last cue; "Open" then leaves it open.
  player.SetCommand("Prev");
  player.SetCommand("Open");
  player.SetCommand("Play");
}

void SilenceCue(runtime::MMControl& player) {
  player.SetCommand("Close");
  player.SetCommand("Stop");
  player.SetCommand("Prev");
}

}  // namespace drill
