// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "console/loudspeaker.h"
#include "hosts/audio/device_keeper.h"
#include "hosts/audio/sound_options.h"
#include "hosts/audio/wav_recorder.h"

namespace hosts::audio {

// Where the loudspeaker's sound goes: the audio device unless muted or there is none, and
// the WAV recording when asked for. The timing is the loudspeaker's own in every case, so a
// game without a device (or muted) plays exactly as long as one with it. Attached to the
// loudspeaker while it lives; it must be closed or destroyed before the loudspeaker.
class Output {
 public:
  Output(console::Loudspeaker& speaker, std::unique_ptr<DeviceKeeper> device,
         std::unique_ptr<WavRecorder> recorder, std::string notice);
  ~Output();  // Close()
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // One line for the player, or empty: that sound is off and why.
  const std::string& Notice() const { return notice_; }
  bool Audible() const { return device_ != nullptr; }

  // Stops the device and finishes the recording at the loudspeaker's present time (the end
  // of the program: call it after Console::Shutdown). Returns what the player should read
  // afterwards, one line each: the notice, a device that went away during the game, and a
  // recording that failed; empty when none. Later calls return the same and do nothing else.
  std::string Close();
  // The recording stopped early or its file could not be closed (known after Close): the
  // program's end counts that as an error.
  bool RecordingFailed() const { return recording_failed_; }
  // The device did not finish closing (known after Close): its thread is still inside a call
  // that waits on the sound server, so the program should end without running the sound
  // libraries' own teardown under it.
  bool LeftRunning() const { return left_running_; }

 private:
  console::Loudspeaker& speaker_;
  std::unique_ptr<DeviceKeeper> device_;
  std::unique_ptr<WavRecorder> recorder_;
  std::string notice_;
  bool closed_ = false;
  bool recording_failed_ = false;
  bool left_running_ = false;
  std::string closing_words_;
};

// How far a game in real time runs ahead of its sound: a foreground tone is queued this long
// before the one sounding ends (Loudspeaker::SetWakeLead), so that tones asked for back to
// back stay back to back when the game's thread wakes a little late on a busy machine.
inline constexpr console::Nanos kWakeLead = std::chrono::milliseconds(10);

// Opens the sound for a game in real time: the audio device unless `options.mute` (where
// none can be opened, a silent output and a notice saying sound is off), and the WAV
// recording: `recorder` when given (opened before the terminal was taken), else one opened
// here when `options.wav_file` is set (FatalError when that file cannot be written); and
// lets the loudspeaker run kWakeLead ahead. Call it with the loudspeaker still silent; it
// prints nothing, so the screen may already be up.
std::unique_ptr<Output> OpenOutput(const SoundOptions& options, console::Loudspeaker& speaker,
                                   std::unique_ptr<WavRecorder> recorder = nullptr);

// The line for the player about a device that went away during the game; empty if it never
// did.
std::string LossWords(const DeviceKeeper::History& history);
// The line for the player about the times the sound dropped out; empty if it never did.
std::string DropoutWords(const DeviceKeeper::History& history);

}  // namespace hosts::audio
