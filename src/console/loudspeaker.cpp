// SPDX-License-Identifier: MIT
#include "console/loudspeaker.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "console/fatal_error.h"

namespace console {

namespace {

constexpr int kLowestTone = 37;
constexpr int kHighestTone = 32767;

constexpr MusicEntry kBeepTone{880, 116};  // about 0.2 s
constexpr MusicEntry kBeepPause{0, 29};    // about 0.05 s

}  // namespace

int ToneTicks(double duration) {
  if (!std::isfinite(duration) || duration < 0) {
    Refuse("Tone", "duration " + ValueText(duration) + " is not 0 or more");
  }
  const double scaled = std::round(22 * duration);
  // Beyond this many twenty-seconds of a tick the cap holds anyway; no overflow below it.
  if (scaled >= 2.0 * kLongestEntryTicks) return static_cast<int>(kLongestEntryTicks);
  const auto ticks = static_cast<std::int64_t>(scaled) * 3 / 2;
  return static_cast<int>(std::min(ticks, kLongestEntryTicks));
}

void Loudspeaker::PlayMusic(std::string_view music) {
  MusicStringParser parser(music, state_);
  while (const std::optional<MusicEntry> entry = parser.Next()) {
    WaitForRoom();
    Queue(*entry);
  }
  if (!state_.background) WaitPlayedOut(Nanos::zero());
}

void Loudspeaker::Tone(double frequency, double duration_ticks) {
  if (!std::isfinite(frequency)) Refuse("Tone", "frequency " + ValueText(frequency));
  const double hz = std::round(frequency);
  if (hz != 0 && (hz < kLowestTone || hz > kHighestTone)) {
    Refuse("Tone", "frequency " + ValueText(frequency) + " is not 0 or 37 to 32767");
  }
  const int ticks = ToneTicks(duration_ticks);
  if (duration_ticks == 0) {
    DropQueued();
    return;
  }
  if (state_.background) {
    WaitForRoom();
  } else {
    // The tone joins the run that is sounding, so it follows the last one without a gap.
    WaitPlayedOut(WakeLead());
  }
  // A positive duration must sound: 0.1 gives 3 ticks, and a shorter one still gives 1.
  Queue({static_cast<int>(hz), std::max(ticks, 1)});
}

void Loudspeaker::Beep() {
  WaitForRoom();
  Queue(kBeepTone);
  WaitForRoom();
  Queue(kBeepPause);
}

void Loudspeaker::DropQueued() {
  queue_.Clear();
  const Nanos now = time_.Now();
  for (SoundSink* sink : sinks_) sink->Silenced(now);
}

void Loudspeaker::AddSink(SoundSink& sink) { sinks_.push_back(&sink); }

void Loudspeaker::RemoveSink(SoundSink& sink) { std::erase(sinks_, &sink); }

void Loudspeaker::WaitForRoom() {
  for (;;) {
    const Nanos now = time_.Now();
    if (!queue_.Full(now)) return;
    // The driver takes the next entry when the one sounding ends.
    time_.WaitUntil(*queue_.NextTake(now), TimeSource::WaitFor::kSound);
  }
}

Nanos Loudspeaker::WakeLead() const {
  if (wake_lead_ == Nanos::zero()) return wake_lead_;
  return std::min(wake_lead_ + late_ + late_ / 2, std::max(wake_lead_, kMostWakeLead));
}

void Loudspeaker::WaitPlayedOut(Nanos lead) {
  for (;;) {
    const Nanos now = time_.Now();
    const std::optional<Nanos> end = queue_.PlayedOutAt(now);
    if (!end || now >= *end - lead) return;
    time_.WaitUntil(*end - lead, TimeSource::WaitFor::kSound);
    // How late this wake-up came: the lead follows the latest ones, fading an eighth a time.
    const Nanos late = time_.Now() - (*end - lead);
    late_ = std::max(late, late_ - late_ / 8);
  }
}

void Loudspeaker::Queue(const MusicEntry& entry) {
  const ScheduledEntry scheduled = queue_.Push(entry, time_.Now());
  for (SoundSink* sink : sinks_) sink->Queued(scheduled);
}

}  // namespace console
