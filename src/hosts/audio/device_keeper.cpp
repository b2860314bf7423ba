// SPDX-License-Identifier: MIT
#include "hosts/audio/device_keeper.h"

#include <algorithm>

namespace hosts::audio {

DeviceKeeper::DeviceKeeper(std::unique_ptr<AudioDevice> device, GameClock clock, float volume,
                           console::Nanos close_after)
    : device_(std::move(device)),
      clock_(clock),
      close_after_(close_after),
      player_(device_->SampleRate(), SquareWave::Shape::kSmooth, volume,
              [clock] { return clock.Now(); }) {}

std::unique_ptr<DeviceKeeper> DeviceKeeper::Open(std::unique_ptr<AudioDevice> device,
                                                 GameClock clock, float volume,
                                                 console::Nanos close_after, std::string& why_not) {
  std::unique_ptr<DeviceKeeper> keeper(
      new DeviceKeeper(std::move(device), clock, volume, close_after));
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
  // A sound that starts after a silence opens the device; one that goes on a run that was
  // sounding when the device went away waits for the next such sound.
  if (entry.run_ticks != 0 || clock_.Now() < retry_at_) return;
  want_open_ = true;
  wake_.notify_one();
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
    if (state_ == State::kOpen && lost_) {
      lost_ = false;
      ++history_.losses;
      history_.came_back = false;
      CloseDevice(lock);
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
      } else {
        state_ = State::kClosed;
        ++history_.failed_opens;
        history_.why_not = why_not;
        retry_at_ = now + kRetryAfter;
      }
      continue;
    }
    if (state_ == State::kOpen) {
      // Silent for close_after since the last sound ended (or since the device opened)?
      const console::Nanos quiet_since =
          std::max(player_.SoundEnd().value_or(opened_at_), opened_at_);
      const console::Nanos close_at = quiet_since + close_after_;
      if (clock_.Now() >= close_at && player_.Idle()) {
        CloseDevice(lock);
        lost_ = false;  // a loss while closing changes nothing
        continue;
      }
      const console::Nanos wake =
          clock_.Now() >= close_at ? clock_.Now() + std::chrono::milliseconds(50) : close_at;
      wake_.wait_until(lock, clock_.Steady(wake));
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
  return history_;
}

}  // namespace hosts::audio
