// SPDX-License-Identifier: MIT
#include "hosts/audio/device_keeper.h"

#include <algorithm>
#include <optional>

namespace hosts::audio {

DeviceKeeper::DeviceKeeper(std::unique_ptr<AudioDevice> device, GameClock clock, float volume,
                           Timing timing)
    : device_(std::move(device)),
      clock_(clock),
      timing_(timing),
      player_(device_->SampleRate(), SquareWave::Shape::kSmooth, volume,
              [clock] { return clock.Now(); }) {
  player_.AllowForSettling(device_->Settling());
}

std::unique_ptr<DeviceKeeper> DeviceKeeper::Open(std::unique_ptr<AudioDevice> device,
                                                 GameClock clock, float volume, Timing timing,
                                                 std::string& why_not) {
  std::unique_ptr<DeviceKeeper> keeper(new DeviceKeeper(std::move(device), clock, volume, timing));
  if (!keeper->OpenDevice(why_not)) return nullptr;
  keeper->state_ = State::kOpen;
  keeper->opened_at_ = clock.Now();
  keeper->thread_ = std::thread([k = keeper.get()] { k->Run(); });
  return keeper;
}

DeviceKeeper::~DeviceKeeper() { Stop(); }

bool DeviceKeeper::OpenDevice(std::string& why_not) {
  player_.BeginSession();
  if (device_->Open(
          player_, [this] { DeviceLost(); }, why_not))
    return true;
  player_.EndSession();
  return false;
}

void DeviceKeeper::Queued(const console::ScheduledEntry& entry) {
  player_.Queued(entry);
  const std::lock_guard<std::mutex> lock(mutex_);
  if (stopping_ || state_ == State::kOpen || state_ == State::kOpening) return;
  // A sound opens the device, unless the last try failed only a moment ago (then the
  // keeper tries again by itself while there is sound).
  if (clock_.Now() < retry_at_) return;
  want_open_ = true;
  wake_.notify_one();
}

bool DeviceKeeper::Stalled(console::Nanos now) {
  const std::optional<console::Nanos> last = player_.LastRequest();
  if (!last || *last < opened_at_) return now - opened_at_ > kFirstRequestWithin;
  return now - *last > kStalledAfter;
}

bool DeviceKeeper::SoundPending(console::Nanos now) {
  const std::optional<console::Nanos> end = player_.SoundEnd();
  return end && *end > now && !player_.Idle();
}

void DeviceKeeper::Silenced(console::Nanos at) { player_.Silenced(at); }

void DeviceKeeper::DeviceLost() {
  const std::lock_guard<std::mutex> lock(mutex_);
  lost_ = true;
  wake_.notify_one();
}

void DeviceKeeper::CloseDevice(std::unique_lock<std::mutex>& lock) {
  state_ = State::kClosing;
  lock.unlock();
  device_->Close();
  player_.EndSession();
  lock.lock();
  state_ = State::kClosed;
}

void DeviceKeeper::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (stopping_) break;
    if (state_ == State::kOpen && (lost_ || Stalled(clock_.Now()))) {
      lost_ = false;
      ++history_.losses;
      history_.came_back = false;
      awaiting_return_ = true;
      CloseDevice(lock);
      retry_at_ = clock_.Now();
      continue;
    }
    if (state_ == State::kClosed && awaiting_return_ && !want_open_ && SoundPending(clock_.Now())) {
      // Gone away in the middle of sound: tried again while the sound lasts, so that it
      // comes back at the next tone after the device does.
      if (clock_.Now() >= retry_at_) {
        want_open_ = true;
      } else {
        wake_.wait_until(lock, clock_.Steady(retry_at_));
      }
      continue;
    }
    if (state_ == State::kClosed && want_open_) {
      want_open_ = false;
      state_ = State::kOpening;
      lock.unlock();
      std::string why_not;
      const bool opened = OpenDevice(why_not);
      lock.lock();
      const console::Nanos now = clock_.Now();
      if (opened) {
        state_ = State::kOpen;
        opened_at_ = now;
        if (history_.losses > 0) history_.came_back = true;
        awaiting_return_ = false;
      } else {
        state_ = State::kClosed;
        ++history_.failed_opens;
        history_.why_not = why_not;
        retry_at_ = now + timing_.retry_after;
      }
      continue;
    }
    if (state_ == State::kOpen) {
      // Silent for close_after since the last sound ended (or since the device opened)?
      const console::Nanos quiet_since =
          std::max(player_.SoundEnd().value_or(opened_at_), opened_at_);
      const console::Nanos close_at = quiet_since + timing_.close_after;
      if (clock_.Now() >= close_at && player_.Idle()) {
        CloseDevice(lock);
        lost_ = false;  // a loss while closing changes nothing
        continue;
      }
      // Awake often enough to see a device that stopped asking.
      const console::Nanos wake = std::min(close_at, clock_.Now() + kWatchEvery);
      wake_.wait_until(lock, clock_.Steady(std::max(wake, clock_.Now() + kWatchEvery / 4)));
      continue;
    }
    wake_.wait(lock);
  }
  const bool open = state_ == State::kOpen;
  lock.unlock();
  if (open) device_->Close();
}

void DeviceKeeper::Stop() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
    wake_.notify_one();
  }
  if (thread_.joinable()) thread_.join();
}

DeviceKeeper::History DeviceKeeper::Story() {
  const std::lock_guard<std::mutex> lock(mutex_);
  History story = history_;
  story.dropouts = player_.Dropouts();
  return story;
}

}  // namespace hosts::audio
