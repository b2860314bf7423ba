#pragma once

#include <string_view>

#include "console/time_source.h"

namespace console {

// The PC loudspeaker: tones and music strings through one music queue, played by a driver.
// (Stand-in until the music queue lands: it queues nothing and never waits.)
class Loudspeaker {
 public:
  explicit Loudspeaker(TimeSource& time) : time_(time) {}

  void PlayMusic(std::string_view music);
  void Tone(double frequency, double duration_ticks);
  void Beep();        // control code 7 on the text screen
  void DropQueued();  // silence now and drop what is still queued

 private:
  TimeSource& time_;
};

}  // namespace console
