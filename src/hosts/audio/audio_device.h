// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>

#include "hosts/audio/stream_player.h"

namespace hosts::audio {

// A sound device that can be opened and closed again while the program runs. Opening and
// closing may take tens of milliseconds: the DeviceKeeper does both on a thread of its own.
// One thread at a time calls these.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // The samples a second that the player must render at.
  virtual int SampleRate() const = 0;
  // How much later than its steady pace the device may ask at the start of a session
  // (StreamPlayer::AllowForSettling).
  virtual StreamPlayer::Settling Settling() const { return {}; }
  // Opens the device and starts it asking `player` for sound. `lost` is called once, on the
  // device's thread, when the device goes away while open (a sound server that ended).
  // False, with the reason in `why_not`, when it cannot be opened.
  virtual bool Open(StreamPlayer& player, std::function<void()> lost, std::string& why_not) = 0;
  // Stops the device and closes it; nothing is asked of the player any more.
  virtual void Close() = 0;
  // Called from another thread while Open or Close is still running and the program ends
  // without waiting for it: undoes at once what the device changed in the process for the
  // call (file descriptor 2, say), so that the player reads what the program says at its
  // end. The call itself may go on.
  virtual void LetGo() {}
};

}  // namespace hosts::audio
