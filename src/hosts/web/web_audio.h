// SPDX-License-Identifier: MIT
#pragma once

#include <deque>

#include "console/loudspeaker.h"
#include "console/sound_sink.h"

namespace hosts::web {

// The loudspeaker's sound through the browser's Web Audio. The tones the loudspeaker
// schedules are sent, as they are queued, to an audio worklet (page/loudspeaker-worklet.js)
// that renders the square wave on the browser's audio thread, so that a busy page does not
// break the sound. Browsers start sound only after the player did something, so the page
// opens its audio at the first key press or click (a line beside the picture says so until
// then); until then the game is silent with the same timing (the loudspeaker's schedule is
// the timing either way), and what is queued meanwhile is kept, so that the sound starts
// with what is still due: a tune plays on from the note it has reached. While nothing has
// sounded for a second the page's audio rests, costing nothing, and wakes as the next tone
// is queued. Attached to the loudspeaker while it lives.
class WebAudio final : public console::SoundSink {
 public:
  explicit WebAudio(console::Loudspeaker& speaker);
  ~WebAudio() override;
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

  // SoundSink, on the game's side.
  void Queued(const console::ScheduledEntry& entry) override;
  void Silenced(console::Nanos at) override;

  // The page's side: its audio is open from now on.
  void Started();

 private:
  // Entries not yet ended while the page's audio is not open yet.
  void KeepWaiting(const console::ScheduledEntry& entry);
  // Sends the entry to the page's audio.
  void Send(const console::ScheduledEntry& entry);

  console::Loudspeaker& speaker_;
  bool started_ = false;
  std::deque<console::ScheduledEntry> waiting_;  // queued before the audio opened
};

}  // namespace hosts::web
