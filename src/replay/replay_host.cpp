// SPDX-License-Identifier: MIT
#include "replay/replay_host.h"

#include <algorithm>
#include <cmath>

#include "console/fatal_error.h"
#include "console/keyboard.h"
#include "replay/replay_text.h"

namespace replay {
namespace {

// What an event check costs on the game's clock, as on the headless host: a loop that reads
// the clock until it moves comes to an end.
constexpr console::Nanos kCheckCost = std::chrono::microseconds(1);
// A wait always moves the game's clock, so that the checks after two waits never share a
// moment and a key's moment names the one check it entered at.
constexpr console::Nanos kWaitStep{1};
// How long a paused replay sleeps at a time while it listens for the player's keys.
constexpr console::Nanos kPausedWait = std::chrono::seconds(1);
constexpr long long kMicrosPerDay = 86400LL * 1000000;

bool IsKey(const console::KeyText& key, char which) { return key.size() == 1 && key[0] == which; }

}  // namespace

ReplayHost::ReplayHost(console::Host& inner, Settings settings, bool intro_now)
    : inner_(inner), settings_(std::move(settings)) {
  replaying_ = settings_.recording != nullptr;
  if (replaying_) {
    start_micros_ = settings_.recording->start_micros;
    intro_now = settings_.recording->intro_now;
  } else {
    const auto micros = std::llround(inner_.Time().HostTimeOfDay() * 1e6);
    start_micros_ = ((micros % kMicrosPerDay) + kMicrosPerDay) % kMicrosPerDay;
  }
  live_origin_ = inner_.Time().Now();
  real_base_ = live_origin_;
  Record(HeadLines(start_micros_, intro_now));
}

double ReplayHost::HostTimeOfDay() const {
  return StartTimeOfDay(start_micros_) + static_cast<double>(now_.count()) * 1e-9;
}

void ReplayHost::ConnectKeyboard(console::KeyboardInput& keyboard) {
  keyboard_ = &keyboard;
  inner_.ConnectKeyboard(*this);
}

const Event* ReplayHost::NextEvent(Event::Kind kind) {
  const std::vector<Event>& events = settings_.recording->events;
  // An outcome the game did not ask for where it asked before (a replay gone out of step) is
  // passed over, so that the keys behind it still come.
  while (next_ < events.size() && events[next_].kind != Event::Kind::kKey &&
         events[next_].kind != kind && events[next_].at < now_) {
    ++next_;
  }
  if (next_ < events.size() && events[next_].kind == kind) return &events[next_];
  return nullptr;
}

console::Nanos ReplayHost::ReplayEnd() const {
  const Recording& recording = *settings_.recording;
  if (recording.end) return *recording.end;
  return recording.events.empty() ? console::Nanos(0) : recording.events.back().at;
}

void ReplayHost::TakeInput() {
  if (ended_) return;
  now_ += kCheckCost;
  if (!gate_open_) return;
  gate_open_ = false;
  // Live, the keys go to the console; in a replay only the pause and the take-over keys count.
  inner_.TakeInput();
  if (!replaying_) {
    while (!held_.empty() && !keyboard_->Full()) {
      PressIntoConsole(held_.front());
      held_.pop_front();
    }
    return;
  }
  const std::vector<Event>& events = settings_.recording->events;
  while (next_ < events.size() && events[next_].at <= now_) {
    const Event& event = events[next_];
    if (event.kind == Event::Kind::kKey) {
      if (keyboard_->Full()) break;
      PressIntoConsole(event.key);
    } else if (event.at == now_) {
      break;  // asked for later in this very operation
    }
    ++next_;
  }
  if (next_ >= events.size() && now_ >= ReplayEnd()) {
    // The recorded game ended here without ending itself: a signal, a lost terminal.
    ended_ = true;
    replaying_ = false;
    throw console::EndRequest(0);
  }
}

void ReplayHost::WaitUntil(console::Nanos deadline, WaitFor why) {
  gate_open_ = true;
  if (!replaying_) {
    LiveWait(deadline, why);
    return;
  }
  console::Nanos target = deadline;
  if (why == WaitFor::kKey) {
    // A wait for a key ends where the recorded one did: at the next key's check.
    const std::vector<Event>& events = settings_.recording->events;
    const auto key = std::find_if(events.begin() + static_cast<long>(next_), events.end(),
                                  [](const Event& e) { return e.kind == Event::Kind::kKey; });
    target = std::min(target, key != events.end() ? key->at - kCheckCost : ReplayEnd());
  }
  if (settings_.paced) {
    PacedWait(target);
    if (!replaying_) return;  // taken over: the clock stands where the replay came to
  }
  WaitEndsAt(target);
}

void ReplayHost::LiveWait(console::Nanos deadline, WaitFor why) {
  // Keys read and held end a wait for a key at once, as keys in the console's buffer would.
  if (why == WaitFor::kSound || held_.empty())
    inner_.Time().WaitUntil(deadline + live_origin_, why);
  const console::Nanos reached = inner_.Time().Now() - live_origin_;
  // A wait for a key that ended early ended when a key (or the system) came; every other
  // wait ends on the game's clock at its deadline, however late the machine woke.
  const console::Nanos end = why == WaitFor::kKey && reached < deadline ? reached : deadline;
  WaitEndsAt(end);
}

void ReplayHost::PacedWait(console::Nanos target) {
  waiting_ = true;
  wait_target_ = target;
  while (replaying_) {
    const console::Nanos real_now = inner_.Time().Now();
    if (paused_) {
      inner_.Time().WaitUntil(real_now + kPausedWait, WaitFor::kKey);
    } else {
      const console::Nanos real_target = RealAt(target);
      if (real_now >= real_target) break;
      inner_.Time().WaitUntil(real_target, WaitFor::kKey);
    }
    inner_.TakeInput();  // the player's pause and take-over keys, and an end request
  }
  waiting_ = false;
}

console::Nanos ReplayHost::GameAt(console::Nanos real) const {
  const double span = static_cast<double>((real - real_base_).count()) * settings_.speed;
  return game_base_ + console::Nanos(static_cast<long long>(span));
}

console::Nanos ReplayHost::ReachedInWait(console::Nanos real) const {
  return std::clamp(GameAt(real), now_, wait_target_);
}

void ReplayHost::WaitEndsAt(console::Nanos reached) { now_ = std::max(now_ + kWaitStep, reached); }

console::Nanos ReplayHost::RealAt(console::Nanos game) const {
  const double span = static_cast<double>((game - game_base_).count()) / settings_.speed;
  return real_base_ + console::Nanos(static_cast<long long>(std::ceil(span)));
}

bool ReplayHost::Full() const {
  return !replaying_ && keyboard_ != nullptr &&
         (keyboard_->Full() || held_.size() >= console::Keyboard::kMostWaiting);
}

void ReplayHost::Press(const console::KeyText& key) {
  if (!replaying_) {
    // A key enters the game at the first check after a wait, wherever the host read it: in
    // the replay it enters at that very check again.
    held_.push_back(key);
    return;
  }
  if (IsKey(key, kTakeOverKey)) {
    TakeOver();
  } else if (IsKey(key, kPauseKey)) {
    const console::Nanos real_now = inner_.Time().Now();
    if (paused_) {
      real_base_ = real_now;  // on from where it was held
    } else {
      game_base_ = waiting_ ? ReachedInWait(real_now) : now_;
    }
    paused_ = !paused_;
  }
  // Any other key does nothing to the replay.
}

void ReplayHost::TakeOver() {
  if (waiting_) {
    const console::Nanos reached = paused_ ? game_base_ : ReachedInWait(inner_.Time().Now());
    WaitEndsAt(reached);
  }
  replaying_ = false;
  taken_over_ = true;
  paused_ = false;
  live_origin_ = inner_.Time().Now() - now_;
}

std::optional<int> ReplayHost::ReadRunMarker() {
  std::optional<int> marker;
  if (replaying_) {
    if (const Event* event = NextEvent(Event::Kind::kMarker)) {
      marker = event->marker;
      ++next_;
    }
  } else {
    marker = Store().ReadRunMarker();
  }
  Record(MarkerLine(now_, marker));
  return marker;
}

bool ReplayHost::RunProgram(const std::vector<std::string>& argv) {
  bool started = true;
  if (replaying_) {
    // The help viewer is not started (unless asked for): the board goes out and comes back
    // as it did, and the game's clock jumps over the time the viewer was open.
    if (const Event* event = NextEvent(Event::Kind::kProgram)) {
      started = event->started;
      const console::Nanos back = event->at;
      ++next_;
      if (settings_.paced && settings_.run_viewer && started) {
        // The viewer for as long as the player keeps it; the replay goes on from its return.
        inner_.RunProgram(argv);
        game_base_ = back;
        real_base_ = inner_.Time().Now();
      } else if (settings_.paced) {
        PacedWait(back);
      }
      if (replaying_) WaitEndsAt(back);
    }
  } else {
    started = inner_.RunProgram(argv);
    WaitEndsAt(inner_.Time().Now() - live_origin_);
  }
  gate_open_ = true;
  Record(ProgramLine(now_, started));
  return started;
}

void ReplayHost::PressIntoConsole(const console::KeyText& key) {
  if (keyboard_ == nullptr || key.empty()) return;
  keyboard_->Press(key);
  Record(KeyLine(now_, key));
}

void ReplayHost::Record(const std::string& line) {
  if (!settings_.record || !trouble_.empty()) return;
  try {
    settings_.record(line);
  } catch (const console::PlatformError& error) {
    trouble_ = std::string("the recording stopped: ") + error.what();
  }
}

void ReplayHost::Finish() { Record(EndLine(now_)); }

}  // namespace replay
