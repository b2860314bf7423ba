// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <functional>
#include <optional>

namespace console {

// The three positions of an event's switch.
enum class Switch { kOn, kHeld, kOff };

using Handler = std::function<void()>;

// The timer event and the ten function-key events: each has a handler, a switch and one
// pending flag; the timer also counts its interval in system-clock ticks. Check() runs the
// handlers of pending events that are on; while a handler runs its own event is held, and when
// it returns the event is on again unless the handler switched it off (holding it itself
// changes nothing).
class EventLayer {
 public:
  static constexpr int kKeyEvents = 10;  // F1 to F10

  // Interval of n seconds in system ticks: 18 x n plus n / 5, rounded (n = 1: 18 ticks).
  static long long IntervalTicks(int seconds);

  // n 1-86400; restarts the count from `now_tick`.
  void ArmTimer(int seconds, Handler handler, long long now_tick);
  void SetTimerSwitch(Switch s, long long now_tick);
  Switch TimerSwitch() const { return timer_.sw; }

  // key 1-10 for F1-F10.
  void ArmKey(int key, Handler handler);
  void SetKeySwitch(int key, Switch s);
  // A key press offered by the keyboard: true when its key event is on and took it.
  bool InterceptKey(int key);

  // Runs every pending event that is on, each handler to its end.
  void RunPending(long long now_tick);
  // Counting pauses from `now_tick` until Unpause (the system command runs meanwhile); an
  // interval that fell due during the pause is remembered once and the count starts afresh.
  void Pause(long long now_tick);
  void Unpause(long long now_tick);

  // The tick at which the timer next falls due, when it is counting.
  std::optional<long long> NextDueTick() const;
  // Some event is pending and on: the next check runs a handler.
  bool AnyRunnable() const;

 private:
  struct Record {
    Handler handler;
    Switch sw = Switch::kOff;
    bool pending = false;
    bool running = false;
  };
  struct Timer : Record {
    long long interval = 18;
    long long due = 0;  // tick at which the interval next ends
  };

  // Counts due timer intervals up to `now_tick` (at most one is remembered).
  void Count(long long now_tick);
  void Run(Record& record);
  Record& KeyRecord(int key);

  Timer timer_;
  std::array<Record, kKeyEvents> keys_{};
  std::optional<long long> paused_at_;
};

}  // namespace console
