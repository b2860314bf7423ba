// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

#include "console/music_queue.h"
#include "console/music_string.h"
#include "console/sound_sink.h"
#include "console/time_source.h"

namespace console {

// The PC loudspeaker: tones and music strings through one music queue. The queue's schedule
// against the TimeSource is the sound driver's timing, so the game waits only through
// TimeSource::WaitUntil(..., kSound) and plays the same in virtual and in real time; the
// sinks (sound device, WAV recorder) render that schedule. Used on the game's thread only.
class Loudspeaker {
 public:
  explicit Loudspeaker(TimeSource& time) : time_(time) {}
  Loudspeaker(const Loudspeaker&) = delete;
  Loudspeaker& operator=(const Loudspeaker&) = delete;

  // Plays a music string, changing the music state. Foreground (the mode at the end of the
  // string): returns when the queue has played out. Background: returns once the whole
  // string is queued, waiting only while the queue is full. A broken string throws
  // FatalError naming the string and the place.
  void PlayMusic(std::string_view music);

  // A tone of `frequency` Hz (37-32767, or 0 for silence; rounded to whole Hz) lasting
  // floor(1.5 x round(22 x duration)) music-clock ticks for a duration in system-clock ticks
  // (0.1 gives 3; a positive duration never gives less than 1). Foreground: waits until what
  // is queued has played out (all but the wake lead), queues the tone and returns.
  // Background: queues it behind the rest, waiting only while the queue is full. Duration 0
  // stops all sound and empties the queue. Other values (negative, not a number) throw
  // FatalError.
  void Tone(double frequency, double duration_ticks);

  // The short beep of control code 7: 880 Hz for about 0.2 s and a short pause, so that
  // beeps in a row stay apart. Queued behind what is queued; waits only while it is full.
  void Beep();

  // Silence now and drop everything queued (RunCommand, the end of the program). The music
  // state stays.
  void DropQueued();

  // How long before the queue plays out a foreground Tone stops waiting and queues its tone
  // behind the one sounding: a game in real time wakes a little late now and then, and tones
  // asked for back to back must still sound back to back. 0 (the start value, for virtual
  // time) waits to the end exactly. Negative leads count as 0. A lead above 0 is the least:
  // it grows by half as much again as the wake-ups have lately been late (up to
  // kMostWakeLead), so that on a busy machine tones stay back to back, and shrinks back as
  // they come on time.
  void SetWakeLead(Nanos lead) { wake_lead_ = std::max(lead, Nanos::zero()); }
  static constexpr Nanos kMostWakeLead = std::chrono::milliseconds(100);
  // The lead a foreground Tone uses now.
  Nanos WakeLead() const;

  // Sinks get every entry as it is queued and every silencing. A sink must be removed
  // before it is destroyed.
  void AddSink(SoundSink& sink);
  void RemoveSink(SoundSink& sink);

  const MusicState& State() const { return state_; }
  TimeSource& Time() const { return time_; }
  // The entries sounding or waiting now, oldest first.
  std::vector<ScheduledEntry> Queued() { return queue_.Entries(time_.Now()); }

 private:
  void WaitForRoom();              // while the queue is full
  void WaitPlayedOut(Nanos lead);  // until nothing sounds or waits, or `lead` before
  void Queue(const MusicEntry& entry);

  TimeSource& time_;
  MusicState state_;
  MusicQueue queue_;
  std::vector<SoundSink*> sinks_;
  Nanos wake_lead_{0};
  Nanos late_{0};  // how late wake-ups for sound have lately been, fading with each
};

// Music-clock ticks of a Tone of `duration` system-clock ticks: floor(1.5 x round(22 x d)),
// at most 65535. Throws FatalError for a negative duration or one that is not a number.
int ToneTicks(double duration);

}  // namespace console
