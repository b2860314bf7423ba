// SPDX-License-Identifier: MIT
#include "hosts/headless/headless_host.h"

#include <algorithm>

#include "console/fatal_error.h"

namespace hosts::headless {
namespace {
constexpr console::Nanos kOperationCost = std::chrono::microseconds(1);
}

HeadlessHost::HeadlessHost(double time_of_day) : time_of_day_at_zero_(time_of_day) {}

double HeadlessHost::HostTimeOfDay() const {
  return time_of_day_at_zero_ + static_cast<double>(now_.count()) * 1e-9;
}

void HeadlessHost::WaitUntil(console::Nanos deadline, WaitFor why) {
  if (end_requested_) throw console::EndRequest(0);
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
      if (end_requested_) throw console::EndRequest(0);
    }
    limit_ = std::max(limit_, now_);
    return;
  }
  console::Nanos target = deadline;
  if (!keys_.empty()) target = std::min(target, keys_.front().at);
  if (target <= limit_) {
    now_ = std::max(now_, target);
    return;
  }
  now_ = std::max(now_, limit_);
  if (park_) park_();
  if (end_requested_) throw console::EndRequest(0);
}

void HeadlessHost::Present(const console::TextScreen& screen, const console::ScreenDamage& damage) {
  ++presents_;
  last_presented_ = screen;
  last_damage_ = damage;
}

void HeadlessHost::Present(const console::GraphicsScreen& screen,
                           const console::PixelDamage& damage) {
  ++presents_;
  last_presented_graphics_ = screen;
  last_graphics_damage_ = damage;
}

void HeadlessHost::TakeInput() {
  if (end_requested_) throw console::EndRequest(0);
  now_ += kOperationCost;
  if (keyboard_ == nullptr) return;
  // Every key that has arrived is pressed, also into a full keyboard: it drops an ordinary
  // key it has no room for, and a function key whose event is on still reaches its handler.
  while (!keys_.empty() && keys_.front().at <= now_) {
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

void HeadlessHost::KeyAt(console::Nanos at, console::KeyText key) {
  // Keys stay in time order; equal times keep the order they were scripted in.
  auto place = std::upper_bound(keys_.begin(), keys_.end(), at,
                                [](console::Nanos t, const ScriptedKey& k) { return t < k.at; });
  keys_.insert(place, ScriptedKey{at, std::move(key)});
}

}  // namespace hosts::headless
