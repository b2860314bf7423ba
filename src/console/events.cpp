// SPDX-License-Identifier: MIT
#include "console/events.h"

#include <cmath>
#include <string>

#include "console/fatal_error.h"

namespace console {

long long EventLayer::IntervalTicks(int seconds) {
  return 18LL * seconds + std::llround(seconds / 5.0);
}

void EventLayer::ArmTimer(int seconds, Handler handler, long long now_tick) {
  if (seconds < 1 || seconds > 86400) {
    Refuse("ArmTimerEvent",
           "interval of " + std::to_string(seconds) + " seconds is outside 1 to 86400");
  }
  timer_.handler = std::move(handler);
  timer_.interval = IntervalTicks(seconds);
  timer_.due = now_tick + timer_.interval;
  timer_.pending = false;
}

void EventLayer::SetTimerSwitch(Switch s, long long now_tick) {
  Count(now_tick);
  if (timer_.sw == Switch::kOff && s != Switch::kOff) {
    timer_.due = now_tick + timer_.interval;  // counting starts afresh
  }
  if (s == Switch::kOff) timer_.pending = false;
  timer_.sw = s;
}

EventLayer::Record& EventLayer::KeyRecord(int key) {
  if (key < 1 || key > kKeyEvents) {
    Refuse("KeyEvents", "key " + std::to_string(key) + " is outside 1 to 10 (F1 to F10)");
  }
  return keys_[static_cast<std::size_t>(key - 1)];
}

void EventLayer::ArmKey(int key, Handler handler) { KeyRecord(key).handler = std::move(handler); }

void EventLayer::SetKeySwitch(int key, Switch s) {
  Record& record = KeyRecord(key);
  if (s == Switch::kHeld) Refuse("KeyEvents", "a key event is switched on or off, not held");
  if (s == Switch::kOff) record.pending = false;
  record.sw = s;
}

bool EventLayer::InterceptKey(int key) {
  if (key < 1 || key > kKeyEvents) return false;
  Record& record = keys_[static_cast<std::size_t>(key - 1)];
  // While its own handler runs the event is held: the press is remembered, not lost.
  if (record.sw == Switch::kOff) return false;
  record.pending = true;
  return true;
}

void EventLayer::Count(long long now_tick) {
  if (!timer_.handler || timer_.sw == Switch::kOff || paused_at_) return;
  if (now_tick >= timer_.due) {
    timer_.pending = true;  // however many intervals passed, one is remembered
    const long long missed = (now_tick - timer_.due) / timer_.interval + 1;
    timer_.due += missed * timer_.interval;
  }
}

void EventLayer::Run(Record& record) {
  record.pending = false;
  record.running = true;
  record.sw = Switch::kHeld;
  // On return the event is on again, also when the handler held it itself, unless the handler
  // switched it off.
  struct Restore {
    Record& r;
    ~Restore() {
      r.running = false;
      if (r.sw != Switch::kOff) r.sw = Switch::kOn;
    }
  } restore{record};
  // A copy runs: a handler that arms its own event again replaces the one running.
  const Handler handler = record.handler;
  handler();
}

void EventLayer::RunPending(long long now_tick) {
  Count(now_tick);
  if (timer_.pending && timer_.sw == Switch::kOn && !timer_.running && timer_.handler) {
    Run(timer_);
  }
  for (Record& record : keys_) {
    if (record.pending && record.sw == Switch::kOn && !record.running && record.handler) {
      Run(record);
    }
  }
}

void EventLayer::Pause(long long now_tick) {
  Count(now_tick);
  if (!paused_at_) paused_at_ = now_tick;
}

void EventLayer::Unpause(long long now_tick) {
  if (!paused_at_) return;
  paused_at_.reset();
  // While the system command ran nothing was counted; an interval that fell due meanwhile is
  // the one remembered tick (the clock catches up at once), and the count starts afresh.
  if (timer_.handler && timer_.sw != Switch::kOff && now_tick >= timer_.due) {
    timer_.pending = true;
    timer_.due = now_tick + timer_.interval;
  }
}

std::optional<long long> EventLayer::NextDueTick() const {
  if (!timer_.handler || timer_.sw != Switch::kOn || timer_.running || paused_at_) {
    return std::nullopt;
  }
  return timer_.due;
}

bool EventLayer::AnyRunnable() const {
  if (timer_.pending && timer_.sw == Switch::kOn && !timer_.running && timer_.handler) return true;
  for (const Record& record : keys_) {
    if (record.pending && record.sw == Switch::kOn && !record.running && record.handler)
      return true;
  }
  return false;
}

}  // namespace console
