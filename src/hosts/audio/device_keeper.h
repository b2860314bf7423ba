// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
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

  struct Timing {
    console::Nanos close_after = kCloseAfter;
    console::Nanos retry_after = kRetryAfter;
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

  // Closes the device (it may take tens of milliseconds) and ends the keeper's thread.
  // Later calls do nothing.
  void Stop();

  History Story();
  StreamPlayer& Player() { return player_; }

 private:
  enum class State { kOpen, kClosing, kClosed, kOpening };

  DeviceKeeper(std::unique_ptr<AudioDevice> device, GameClock clock, float volume, Timing timing);
  void Run();                             // the keeper's thread
  bool OpenDevice(std::string& why_not);  // without the lock held
  bool Stalled(console::Nanos now);       // an open device that stopped asking
  bool SoundPending(console::Nanos now);  // something is still to be heard
  // Closes the device and ends the player's session, with `lock` let go meanwhile.
  void CloseDevice(std::unique_lock<std::mutex>& lock);
  void DeviceLost();  // the device's thread

  std::unique_ptr<AudioDevice> device_;
  GameClock clock_;
  Timing timing_;
  StreamPlayer player_;
  std::mutex mutex_;  // guards everything below
  std::condition_variable wake_;
  State state_ = State::kClosed;
  bool want_open_ = false;
  bool lost_ = false;
  bool awaiting_return_ = false;  // it went away and has not been opened again
  bool stopping_ = false;
  console::Nanos opened_at_{0};
  console::Nanos retry_at_{0};
  History history_;
  std::thread thread_;
};

}  // namespace hosts::audio
