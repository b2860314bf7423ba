// SPDX-License-Identifier: MIT
#include "hosts/audio/output.h"

#include <cstdlib>
#include <string_view>

#include "hosts/audio/pulse_device.h"
#include "hosts/audio/sdl_device.h"

namespace hosts::audio {

namespace {

// The device of the game's own on PipeWire's PulseAudio interface where SDL would reach that
// interface through its pulseaudio driver (chosen, or SDL's first choice).
std::unique_ptr<AudioDevice> PipeWirePulseDevice() {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  // Unset and empty both count as no choice and go on to PulseDevice; another name, such as
  // "alsa", returns null and leaves the device to SdlDevice.
  if (driver != nullptr && *driver != '\0' && std::string_view(driver) != "pulseaudio") {
    return nullptr;
  }
  std::string ignored;
  return PulseDevice::StartOnPipeWire(ignored);
}

constexpr const char* kUnansweredWords =
    "the sound server did not answer as the game ended; the game did not wait for it";

constexpr float kVolume = 0.2f;  // a moderate level: the plain square wave is loud

// Puts the line break before a new line, not after it, so none trails at the end. Empty lines are
// skipped, so callers can pass words that may be empty without a check.
void AddLine(std::string& text, const std::string& line) {
  if (line.empty()) return;
  if (!text.empty()) text += '\n';
  text += line;
}

}  // namespace

Output::Output(console::Loudspeaker& speaker, std::unique_ptr<DeviceKeeper> device,
               std::unique_ptr<WavRecorder> recorder, std::string notice)
    : speaker_(speaker),
      device_(std::move(device)),
      recorder_(std::move(recorder)),
      notice_(std::move(notice)) {
  if (device_) speaker_.AddSink(*device_);
  if (recorder_) speaker_.AddSink(*recorder_);
}

Output::~Output() { Close(); }

std::string Output::Close() {
  // The destructor calls Close again after an explicit call; this keeps the sinks from being
  // removed twice and returns the same words.
  if (closed_) return closing_words_;
  closed_ = true;
  closing_words_ = notice_;
  if (device_) {
    // Detached before it is stopped and destroyed, since the loudspeaker was handed a reference to
    // this object.
    speaker_.RemoveSink(*device_);
    left_running_ = !device_->Stop();
    // Read after Stop, so a loss or dropout up to that point still counts, and before reset
    // destroys the keeper.
    const DeviceKeeper::History story = device_->Story();
    AddLine(closing_words_, LossWords(story));
    AddLine(closing_words_, DropoutWords(story));
    if (left_running_) AddLine(closing_words_, kUnansweredWords);
    device_.reset();
  }
  if (recorder_) {
    speaker_.RemoveSink(*recorder_);
    recorder_->Finish(speaker_.Time().Now());
    // Asked only after Finish, so that a failure in finishing the file is seen as well as an
    // earlier one.
    recording_failed_ = !recorder_->Error().empty();
    AddLine(closing_words_, recorder_->Error());
    recorder_.reset();
  }
  return closing_words_;
}

std::string LossWords(const DeviceKeeper::History& history) {
  if (history.losses == 0) return {};
  std::string words = history.losses == 1
                          ? "the audio device went away during the game"
                          : "the audio device went away " + std::to_string(history.losses) +
                                " times during the game";
  // came_back speaks for the last loss only: with two losses and a return after just the first, it
  // is false and the words say the game played on without sound.
  if (history.came_back) return words + "; the game played on without sound until it was back";
  words += "; the game played on without sound";
  if (!history.why_not.empty()) words += " (it could not be opened again: " + history.why_not + ")";
  return words;
}

std::string DropoutWords(const DeviceKeeper::History& history) {
  if (history.dropouts == 0) return {};
  const std::string times =
      history.dropouts == 1 ? "once" : std::to_string(history.dropouts) + " times";
  return "the sound dropped out " + times +
         " during the game (the machine was too busy to feed the audio device in time)";
}

std::unique_ptr<Output> OpenOutput(const SoundOptions& options, console::Loudspeaker& speaker,
                                   std::unique_ptr<WavRecorder> recorder) {
  // Comes before the device is opened, so a file that cannot be written ends the call with no
  // device started.
  if (!recorder && !options.wav_file.empty()) {
    recorder = std::make_unique<WavRecorder>(options.wav_file);
  }
  std::unique_ptr<DeviceKeeper> device;
  std::string notice;
  if (!options.mute) {
    std::string why_not;
    std::unique_ptr<AudioDevice> chosen = PipeWirePulseDevice();
    if (!chosen) chosen = SdlDevice::Start(why_not);
    if (chosen) {
      device = DeviceKeeper::Open(std::move(chosen), GameClock::Of(speaker.Time()), kVolume, {},
                                  why_not);
    }
    // Covers both ways to fail, no device started or the keeper unable to open it; the game then
    // goes on silently with a notice.
    if (!device) {
      notice = "sound is off: no audio device could be opened";
      if (!why_not.empty()) notice += " (" + why_not + ")";
    }
  }
  // Set with or without a device, so a muted game keeps the same timing.
  speaker.SetWakeLead(kWakeLead);
  return std::make_unique<Output>(speaker, std::move(device), std::move(recorder),
                                  std::move(notice));
}

}  // namespace hosts::audio
