// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "console/sound_sink.h"
#include "hosts/audio/audio_device.h"
#include "hosts/audio/game_clock.h"
#include "hosts/audio/stream_player.h"

namespace hosts::audio {

// Keeps the audio device open while there is sound and closed while there is none, so that
// a silent game costs nothing: the device closes after `close_after` of silence and opens
// again for the next sound. Opening and closing happen on the keeper's own thread, never on
// the game's. Its player renders the loudspeaker's schedule; a device opened again places
// the next sound by the schedule too, a little late at most by the time the opening took.
// When the device goes away (its sound server ended, told by the device or seen as a device
// that stopped asking for sound), the game plays on silently with the same timing; while
// there is sound to play the device is tried again every little while, and the sound comes
// back at the next tone that starts after it opened, also in the middle of a tune.
class DeviceKeeper final : public console::SoundSink {
 public:
  static constexpr console::Nanos kCloseAfter = std::chrono::seconds(3);
  // After an opening failed, the next try waits at least this long.
  static constexpr console::Nanos kRetryAfter = std::chrono::milliseconds(100);
  // An open device that has asked for nothing for this long has gone away, however it
  // went: a sound server that ended does not always tell its clients. The first request
  // after opening may take longer (a server links the new stream first).
  static constexpr console::Nanos kStalledAfter = std::chrono::milliseconds(75);
  static constexpr console::Nanos kFirstRequestWithin = std::chrono::seconds(1);
  // How often the keeper looks at an open device.
  static constexpr console::Nanos kWatchEvery = std::chrono::milliseconds(20);
  // The most the game's end waits for the device to close. Closing takes tens of
  // milliseconds; a sound server that stops answering (stopped, or starved on a busy
  // machine) holds an opening or a closing as long as it likes, with SDL's pipewire driver
  // for ever, and the player's terminal must not wait for it.
  static constexpr console::Nanos kStopWithin = std::chrono::seconds(1);

  struct Timing {
    console::Nanos close_after = kCloseAfter;
    console::Nanos retry_after = kRetryAfter;
    console::Nanos stop_within = kStopWithin;
  };

  // What happened to the device while the game ran.
  struct History {
    int losses = 0;          // times it went away
    int failed_opens = 0;    // times it could not be opened again
    bool came_back = false;  // opened again after it last went away
    std::string why_not;     // the last reason it could not be opened
    int dropouts = 0;        // times the sound dropped out (the device ran dry)
  };

  // Opens `device` at once, on the caller's thread (the program's start), and starts the
  // keeper's thread. nullptr, with the reason in `why_not`, when it cannot be opened.
  static std::unique_ptr<DeviceKeeper> Open(std::unique_ptr<AudioDevice> device, GameClock clock,
                                            float volume, Timing timing, std::string& why_not);
  ~DeviceKeeper() override;  // Stop()
  DeviceKeeper(const DeviceKeeper&) = delete;
  DeviceKeeper& operator=(const DeviceKeeper&) = delete;

  // Game's thread; never waits for the device.
  void Queued(const console::ScheduledEntry& entry) override;
  void Silenced(console::Nanos at) override;

  // Closes the device and ends the keeper's thread, waiting for it at most `stop_within`.
  // False when the device was still in an opening or a closing by then: the thread is let
  // go to finish by itself (the program is ending), keeping the device until it does, and
  // the device has undone what it changed in the process for that call
  // (AudioDevice::LetGo). Later calls return the same and do nothing else.
  bool Stop();

  History Story();

 private:
  class Core;  // the device, its player and the thread's state: shared with the thread
  explicit DeviceKeeper(std::shared_ptr<Core> core) : core_(std::move(core)) {}

  std::shared_ptr<Core> core_;
  std::thread thread_;
  std::optional<bool> stopped_;  // what Stop() returned
};

}  // namespace hosts::audio
