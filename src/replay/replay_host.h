// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/file_store.h"
#include "console/host.h"
#include "console/keyboard_input.h"
#include "console/time_source.h"
#include "replay/memory_files.h"
#include "replay/recording.h"

namespace replay {

// The keys the player presses during a replay; every other key does nothing to it.
inline constexpr char kTakeOverKey = '\t';  // Tab: the game is the player's from here on
inline constexpr char kPauseKey = ' ';      // Space: holds the replay, and lets it go on

// The host a recorded or replayed game runs on, in front of the real one (which shows the
// screen and reads the player's keys). The game's clock is its own: it moves only when the
// game waits (to the deadline, or to the moment a key ended the wait) and by a microsecond
// per event check, and keys enter the console only at the first event check after a wait.
// So the game's course is a function of the start, the keys and their moments alone, and a
// replay on this clock, paced in real time or in no time at all, goes through the very same
// screens, secret and sound.
class ReplayHost final : public console::Host,
                         public console::TimeSource,
                         private console::KeyboardInput {
 public:
  struct Settings {
    // The game to replay; none for a live game from the start.
    const Recording* recording = nullptr;
    // A replay keeps to the inner host's clock, `speed` times as fast; otherwise it runs in no
    // time (the inner host is then only shown the screens).
    bool paced = false;
    double speed = 1;
    // A paced replay runs the help viewer where the recorded game ran it, for the player to
    // close; otherwise only the board's round trip is shown.
    bool run_viewer = false;
    // Where the lines of the recording go as they happen; empty: nothing is recorded. It
    // throws PlatformError when they cannot be written.
    std::function<void(std::string_view)> record;
  };

  // A live game starts at the inner host's time of day now; a replay at the recorded one.
  ReplayHost(console::Host& inner, Settings settings, bool intro_now);

  // TimeSource: the game's clock.
  console::Nanos Now() const override { return now_; }
  void WaitUntil(console::Nanos deadline, WaitFor why) override;
  double HostTimeOfDay() const override;

  // Host
  console::TimeSource& Time() override { return *this; }
  console::FileStore& Files() override { return files_; }
  void Present(const console::TextScreen& screen, const console::ScreenDamage& damage) override {
    inner_.Present(screen, damage);
  }
  void Present(const console::GraphicsScreen& screen, const console::PixelDamage& damage) override {
    inner_.Present(screen, damage);
  }
  void ConnectKeyboard(console::KeyboardInput& keyboard) override;
  void TakeInput() override;
  bool RunProgram(const std::vector<std::string>& argv) override;
  std::optional<std::string> Environment(const std::string& name) const override {
    return inner_.Environment(name);
  }

  // The game ended (by itself or by an end request): the recording gets its end line.
  void Finish();
  bool Replaying() const { return replaying_; }
  bool TakenOver() const { return taken_over_; }
  // Why the recording stopped early (a write failed), for the player after the end; empty
  // when it did not.
  const std::string& RecordingTrouble() const { return trouble_; }

 private:
  // The console's files, with each read of the once-per-boot marker recorded or replayed.
  class MarkerFiles final : public console::FileStore {
   public:
    explicit MarkerFiles(ReplayHost& host) : host_(host) {}
    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) override {
      host_.Store().Write(name, bytes);
    }
    std::vector<std::uint8_t> Read(const std::string& name, std::size_t limit) override {
      return host_.Store().Read(name, limit);
    }
    void Delete(const std::string& name) override { host_.Store().Delete(name); }
    std::optional<int> ReadRunMarker() override { return host_.ReadRunMarker(); }
    bool WriteRunMarker(int value) override { return host_.Store().WriteRunMarker(value); }

   private:
    ReplayHost& host_;
  };

  // KeyboardInput: the keys the inner host reads.
  void Press(const console::KeyText& key) override;
  // A replay reads on whatever the console holds: the player's keys do not go to it.
  bool Full() const override;

  console::FileStore& Store() { return replaying_ || taken_over_ ? memory_ : inner_.Files(); }
  std::optional<int> ReadRunMarker();
  void PressIntoConsole(const console::KeyText& key);
  void Record(const std::string& line);
  // The next recorded event, skipping those the game has passed without asking for them.
  const Event* NextEvent(Event::Kind kind);
  console::Nanos ReplayEnd() const;
  void LiveWait(console::Nanos deadline, WaitFor why);
  void PacedWait(console::Nanos target);
  void TakeOver();
  // The game's time at the inner host's time `real` on a paced replay, and back.
  console::Nanos GameAt(console::Nanos real) const;
  console::Nanos RealAt(console::Nanos game) const;
  // The game's moment that the paced wait in progress has come to at real moment `real`.
  console::Nanos ReachedInWait(console::Nanos real) const;
  // Moves the game's clock to `reached` at the end of a wait (or of the help viewer), and
  // always on by a step.
  void WaitEndsAt(console::Nanos reached);

  console::Host& inner_;
  Settings settings_;
  console::KeyboardInput* keyboard_ = nullptr;
  // Keys the inner host read (while it waited, say), held for the next check after a wait.
  std::deque<console::KeyText> held_;
  MarkerFiles files_{*this};
  MemoryFiles memory_;
  long long start_micros_ = 0;
  console::Nanos now_{0};
  bool gate_open_ = true;  // the next event check takes the keys in
  bool replaying_ = false;
  bool taken_over_ = false;
  bool ended_ = false;
  std::size_t next_ = 0;  // the next recorded event
  // Live: the inner host's time when the game's clock read 0.
  console::Nanos live_origin_{0};
  // A paced replay: the game's time `game_base_` was at the inner host's time `real_base_`.
  console::Nanos game_base_{0};
  console::Nanos real_base_{0};
  bool paused_ = false;
  bool waiting_ = false;  // within a paced wait, towards `wait_target_`
  console::Nanos wait_target_{0};
  std::string trouble_;
};

}  // namespace replay
