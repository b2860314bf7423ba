// SPDX-License-Identifier: MIT
#include "hosts/audio/device_keeper.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace hosts::audio {

// Everything the keeper's thread works on. The thread holds it as long as it runs, so that a
// thread let go at the end (a device that does not finish closing) never outlives what it
// uses.
class DeviceKeeper::Core {
 public:
  Core(std::unique_ptr<AudioDevice> device, GameClock clock, float volume, Timing timing)
      : device_(std::move(device)),
        clock_(clock),
        timing_(timing),
        player_(device_->SampleRate(), SquareWave::Shape::kSmooth, volume,
                [clock] { return clock.Now(); }) {
    player_.AllowForSettling(device_->Settling());
  }

  // The program's start, before the thread runs.
  bool OpenAtStart(std::string& why_not) {
    if (!OpenDevice(why_not)) return false;
    state_ = State::kOpen;
    opened_at_ = clock_.Now();
    return true;
  }

  void Queued(const console::ScheduledEntry& entry);
  void Silenced(console::Nanos at) { player_.Silenced(at); }
  void Run();  // the keeper's thread
  // Asks the thread to end and waits for it at most `stop_within`; true when it ended.
  bool StopWithin();
  void LetGo() { device_->LetGo(); }
  History Story();

 private:
  enum class State { kOpen, kClosing, kClosed, kOpening };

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
  std::condition_variable ended_;  // the thread has finished with the device
  State state_ = State::kClosed;
  bool want_open_ = false;
  bool lost_ = false;
  bool awaiting_return_ = false;  // it went away and has not been opened again
  bool stopping_ = false;
  bool finished_ = false;
  console::Nanos opened_at_{0};
  console::Nanos retry_at_{0};
  History history_;
};

std::unique_ptr<DeviceKeeper> DeviceKeeper::Open(std::unique_ptr<AudioDevice> device,
                                                 GameClock clock, float volume, Timing timing,
                                                 std::string& why_not) {
  auto core = std::make_shared<Core>(std::move(device), clock, volume, timing);
  if (!core->OpenAtStart(why_not)) return nullptr;
  std::unique_ptr<DeviceKeeper> keeper(new DeviceKeeper(core));
  keeper->thread_ = std::thread([core] { core->Run(); });
  return keeper;
}

DeviceKeeper::~DeviceKeeper() { Stop(); }

void DeviceKeeper::Queued(const console::ScheduledEntry& entry) { core_->Queued(entry); }

void DeviceKeeper::Silenced(console::Nanos at) { core_->Silenced(at); }

bool DeviceKeeper::Stop() {
  if (stopped_) return *stopped_;
  stopped_ = core_->StopWithin();
  if (*stopped_) {
    thread_.join();
  } else {
    core_->LetGo();
    thread_.detach();
  }
  return *stopped_;
}

DeviceKeeper::History DeviceKeeper::Story() { return core_->Story(); }

bool DeviceKeeper::Core::OpenDevice(std::string& why_not) {
  player_.BeginSession();
  if (device_->Open(
          player_, [this] { DeviceLost(); }, why_not))
    return true;
  player_.EndSession();
  return false;
}

void DeviceKeeper::Core::Queued(const console::ScheduledEntry& entry) {
  player_.Queued(entry);
  const std::lock_guard<std::mutex> lock(mutex_);
  if (stopping_ || state_ == State::kOpen || state_ == State::kOpening) return;
  // A sound opens the device, unless the last try failed only a moment ago (then the
  // keeper tries again by itself while there is sound).
  if (clock_.Now() < retry_at_) return;
  want_open_ = true;
  wake_.notify_one();
}

bool DeviceKeeper::Core::Stalled(console::Nanos now) {
  const std::optional<console::Nanos> last = player_.LastRequest();
  if (!last || *last < opened_at_) return now - opened_at_ > kFirstRequestWithin;
  return now - *last > kStalledAfter;
}

bool DeviceKeeper::Core::SoundPending(console::Nanos now) {
  const std::optional<console::Nanos> end = player_.SoundEnd();
  return end && *end > now && !player_.Idle();
}

void DeviceKeeper::Core::DeviceLost() {
  const std::lock_guard<std::mutex> lock(mutex_);
  lost_ = true;
  wake_.notify_one();
}

void DeviceKeeper::Core::CloseDevice(std::unique_lock<std::mutex>& lock) {
  state_ = State::kClosing;
  lock.unlock();
  device_->Close();
  player_.EndSession();
  lock.lock();
  state_ = State::kClosed;
}

void DeviceKeeper::Core::Run() {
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
  if (state_ == State::kOpen) CloseDevice(lock);
  finished_ = true;
  ended_.notify_all();
}

bool DeviceKeeper::Core::StopWithin() {
  std::unique_lock<std::mutex> lock(mutex_);
  stopping_ = true;
  wake_.notify_one();
  return ended_.wait_until(lock, clock_.Steady(clock_.Now() + timing_.stop_within),
                           [this] { return finished_; });
}

DeviceKeeper::History DeviceKeeper::Core::Story() {
  const std::lock_guard<std::mutex> lock(mutex_);
  History story = history_;
  story.dropouts = player_.Dropouts();
  return story;
}

}  // namespace hosts::audio
