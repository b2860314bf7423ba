// SPDX-License-Identifier: MIT
#include "hosts/headless/headless_host.h"

#include <algorithm>

#include "console/fatal_error.h"

namespace console {
namespace {
// Stands in for clock, screens, keyboard and program starter, all on one virtual clock. Waits and
// event checks move that clock, and event checks pass due keys from the time-ordered script to the
// keyboard. A wait that would pass the limit calls the park callback, during which the test can
// script keys, move the limit or request the end.
constexpr Nanos kOperationCost = std::chrono::microseconds(1);
}

HeadlessHost::HeadlessHost(double time_of_day) : time_of_day_at_zero_(time_of_day) {}

double HeadlessHost::HostTimeOfDay() const {
  return time_of_day_at_zero_ + static_cast<double>(now_.count()) * 1e-9;
}

// A wait for a key may return before its deadline, so the caller has to look at the clock again.
// With the deadline at 500 ms, the limit at 200 ms and no keys, the clock stops at 200, the test
// gets its turn, and the wait returns at 200 even if the limit was raised.
void HeadlessHost::WaitUntil(Nanos deadline, WaitFor why) {
  if (end_requested_) throw EndRequest(0);
  if (why == WaitFor::kSound) {
    // A tune is part of what the game does, not idling: its waits run past the limit, unless
    // the test asked to stop the game at the limit wherever it waits.
    while (now_ < deadline) {
      if (!stop_anywhere_ || deadline <= limit_) {
        now_ = deadline;
        break;
      }
      now_ = std::max(now_, limit_);
      if (park_) park_();
      if (end_requested_) throw EndRequest(0);
    }
    // A tune may have run past the limit; pulling the limit along keeps it from lying behind the
    // clock.
    limit_ = std::max(limit_, now_);
    return;
  }
  Nanos target = deadline;
  // A scripted key ends the wait at its own time; for one already overdue, the max below keeps the
  // clock from running backwards.
  if (!keys_.empty()) target = std::min(target, keys_.front().at);
  if (target <= limit_) {
    now_ = std::max(now_, target);
    return;
  }
  now_ = std::max(now_, limit_);
  if (park_) park_();
  if (end_requested_) throw EndRequest(0);
}

void HeadlessHost::Present(const TextScreen& screen, const ScreenDamage& damage) {
  ++presents_;
  last_presented_ = screen;
  last_damage_ = damage;
}

void HeadlessHost::Present(const GraphicsScreen& screen, const PixelDamage& damage) {
  ++presents_;
  last_presented_graphics_ = screen;
  last_graphics_damage_ = damage;
}

void HeadlessHost::TakeInput() {
  if (end_requested_) throw EndRequest(0);
  now_ += kOperationCost;
  if (keyboard_ == nullptr) return;
  // Looking at the front is enough because KeyAt keeps the script sorted by time.
  while (!keys_.empty() && keys_.front().at <= now_ && !keyboard_->Full()) {
    keyboard_->Press(keys_.front().key);
    keys_.pop_front();
  }
}

bool HeadlessHost::RunProgram(const std::vector<std::string>& argv) {
  programs_.push_back(argv);
  return program_ ? program_(argv) : true;
}

std::optional<std::string> HeadlessHost::Environment(const std::string& name) const {
  const auto found = environment_.find(name);
  if (found == environment_.end()) return std::nullopt;
  return found->second;
}

void HeadlessHost::SetEnvironment(const std::string& name, std::optional<std::string> value) {
  if (value) {
    environment_[name] = *value;
  } else {
    environment_.erase(name);
  }
}

void HeadlessHost::KeyAt(Nanos at, KeyText key) {
  // Keys stay in time order; equal times keep the order they were scripted in.
  auto place = std::upper_bound(keys_.begin(), keys_.end(), at,
                                [](Nanos t, const ScriptedKey& k) { return t < k.at; });
  keys_.insert(place, ScriptedKey{at, std::move(key)});
}

}  // namespace console
