// SPDX-License-Identifier: MIT
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "console/loudspeaker.h"
#include "console/sound_sink.h"
#include "hosts/audio/stream_player.h"

namespace hosts::web {

// The loudspeaker's sound through the browser's Web Audio, rendered by the same stream
// player and square wave as the audio device's, at the page's sample rate. Browsers start
// sound only after the player did something, so the page opens its audio at the first key
// press or click (a line beside the picture says so until then); until then the game is
// silent with the same timing (the loudspeaker's schedule is the timing either way), and
// what is queued meanwhile is kept, so that the sound starts with what is still due: a tune
// plays on from the note it has reached. While nothing has sounded for a second the page's
// audio rests, costing nothing, and wakes as the next tone is queued. Attached to the
// loudspeaker while it lives.
class WebAudio final : public console::SoundSink {
 public:
  explicit WebAudio(console::Loudspeaker& speaker);
  ~WebAudio() override;
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

  // SoundSink, on the game's side.
  void Queued(const console::ScheduledEntry& entry) override;
  void Silenced(console::Nanos at) override;

  // The page's side: its audio runs at `sample_rate` from now on.
  void Started(int sample_rate);
  // The next `count` samples, -1 to 1; null when there is nothing to play and the page's
  // audio may rest.
  const float* Render(int count);

 private:
  console::Loudspeaker& speaker_;
  // Entries not yet ended while the page's audio is not open yet.
  void KeepWaiting(const console::ScheduledEntry& entry);

  std::unique_ptr<audio::StreamPlayer> player_;
  std::deque<console::ScheduledEntry> waiting_;  // queued before the audio opened
  std::vector<float> buffer_;
  console::Nanos sounding_until_{0};  // when the last queued entry ends
  bool in_session_ = false;           // the page's audio is playing, not resting
};

}  // namespace hosts::web
