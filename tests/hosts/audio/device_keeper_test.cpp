// SPDX-License-Identifier: MIT
#include "hosts/audio/device_keeper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace hosts::audio {
namespace {

using std::chrono::hours;

// A device that only notes what is asked of it, and can refuse to open or go away.
class FakeDevice final : public AudioDevice {
 public:
  struct Log {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> events;
    std::function<void()> lost;
    bool refuse = false;

    // Waits (for the keeper's thread, never for a time) until `count` events have come.
    std::vector<std::string> WaitFor(std::size_t count) {
      std::unique_lock<std::mutex> lock(mutex);
      changed.wait_for(lock, std::chrono::seconds(10), [&] { return events.size() >= count; });
      return events;
    }
    // Waits likewise until an event `name` has come after the first `after` events.
    std::vector<std::string> WaitForAfter(const std::string& name, std::size_t after) {
      std::unique_lock<std::mutex> lock(mutex);
      changed.wait_for(lock, std::chrono::seconds(10), [&] {
        return events.size() > after &&
               std::find(events.begin() + static_cast<std::ptrdiff_t>(after), events.end(), name) !=
                   events.end();
      });
      return events;
    }
    std::vector<std::string> Events() {
      const std::lock_guard<std::mutex> lock(mutex);
      return events;
    }
  };

  explicit FakeDevice(Log& log) : log_(log) {}
  int SampleRate() const override { return 8000; }
  bool Open(StreamPlayer&, std::function<void()> lost, std::string& why_not) override {
    const std::lock_guard<std::mutex> lock(log_.mutex);
    if (log_.refuse) {
      why_not = "no server";
      log_.events.push_back("refused");
    } else {
      log_.lost = std::move(lost);
      log_.events.push_back("open");
    }
    log_.changed.notify_all();
    return !log_.refuse;
  }
  void Close() override {
    const std::lock_guard<std::mutex> lock(log_.mutex);
    log_.events.push_back("close");
    log_.changed.notify_all();
  }

 private:
  Log& log_;
};

class DeviceKeeperTest : public ::testing::Test {
 protected:
  std::unique_ptr<DeviceKeeper> Keeper(console::Nanos close_after,
                                       console::Nanos retry_after = hours(1)) {
    std::string why_not;
    auto keeper = DeviceKeeper::Open(std::make_unique<FakeDevice>(log), clock, 0.2f,
                                     {close_after, retry_after, std::chrono::seconds(10)}, why_not);
    EXPECT_TRUE(keeper) << why_not;
    return keeper;
  }
  // A sound that starts now, after a silence (or goes on a run when `run_ticks` > 0).
  console::ScheduledEntry Sound(std::int64_t run_ticks = 0) const {
    return {{1000, 3}, clock.Now(), run_ticks};
  }
  void LoseDevice() {
    std::function<void()> lost;
    {
      const std::lock_guard<std::mutex> lock(log.mutex);
      lost = log.lost;
    }
    lost();
  }

  FakeDevice::Log log;
  GameClock clock{std::chrono::steady_clock::now()};
};

TEST_F(DeviceKeeperTest, ClosesTheDeviceWhenSilentAndOpensItAgainForTheNextSound) {
  auto keeper = Keeper(console::Nanos(0));
  EXPECT_EQ(log.WaitFor(2), (std::vector<std::string>{"open", "close"}));
  keeper->Queued(Sound());
  EXPECT_EQ(log.WaitFor(3).at(2), "open");
  keeper->Stop();
  EXPECT_EQ(keeper->Story().losses, 0);
  const std::vector<std::string> events = log.Events();
  EXPECT_EQ(events.back(), "close");
}

TEST_F(DeviceKeeperTest, AnOpenDeviceStaysOpenUntilTheEnd) {
  auto keeper = Keeper(hours(1));
  keeper->Queued(Sound());
  EXPECT_TRUE(keeper->Stop());
  EXPECT_EQ(log.Events(), (std::vector<std::string>{"open", "close"}));
}

TEST_F(DeviceKeeperTest, ALostDeviceOpensAgainAtTheNextSound) {
  auto keeper = Keeper(hours(1));
  LoseDevice();
  EXPECT_EQ(log.WaitFor(2).at(1), "close");
  keeper->Queued(Sound(3));  // goes on the run that sounded as the device went away
  EXPECT_EQ(log.WaitFor(3).at(2), "open");
  keeper->Stop();
  const DeviceKeeper::History story = keeper->Story();
  EXPECT_EQ(story.losses, 1);
  EXPECT_TRUE(story.came_back);
  EXPECT_EQ(log.Events().size(), 4u);  // open, close, open, close
}

TEST_F(DeviceKeeperTest, ADeviceThatCannotBeOpenedAgainIsTriedOnceAndTold) {
  auto keeper = Keeper(hours(1));
  {
    const std::lock_guard<std::mutex> lock(log.mutex);
    log.refuse = true;
  }
  LoseDevice();
  log.WaitFor(2);
  keeper->Queued(Sound());
  EXPECT_EQ(log.WaitFor(3).at(2), "refused");
  keeper->Queued(Sound());  // within the pause after a failed try: not tried again
  keeper->Stop();
  const DeviceKeeper::History story = keeper->Story();
  EXPECT_EQ(story.losses, 1);
  EXPECT_EQ(story.failed_opens, 1);
  EXPECT_FALSE(story.came_back);
  EXPECT_EQ(story.why_not, "no server");
  EXPECT_EQ(log.Events().size(), 3u);
}

TEST_F(DeviceKeeperTest, NoDeviceAtTheStartGivesNoKeeper) {
  log.refuse = true;
  std::string why_not;
  EXPECT_EQ(DeviceKeeper::Open(std::make_unique<FakeDevice>(log), clock, 0.2f, {hours(1), hours(1)},
                               why_not),
            nullptr);
  EXPECT_EQ(why_not, "no server");
}

TEST_F(DeviceKeeperTest, ADeviceLostDuringATuneIsTriedAgainByItselfUntilItOpens) {
  auto keeper = Keeper(hours(1), std::chrono::milliseconds(1));
  {
    const std::lock_guard<std::mutex> lock(log.mutex);
    log.refuse = true;
  }
  // A long tune queued at once, as background music is: no further sound is queued.
  keeper->Queued({{1000, 1'000'000}, clock.Now(), 0});
  LoseDevice();
  EXPECT_EQ(log.WaitFor(3).at(2), "refused");
  {
    const std::lock_guard<std::mutex> lock(log.mutex);
    log.refuse = false;
  }
  // The keeper tries again every millisecond: more refusals may come before the opening.
  const std::vector<std::string> events = log.WaitForAfter("open", 3);
  ASSERT_GE(events.size(), 4u);
  EXPECT_EQ(events.back(), "open");
  keeper->Stop();
  EXPECT_TRUE(keeper->Story().came_back);
}

TEST_F(DeviceKeeperTest, ADeviceThatStopsAskingForSoundHasGoneAway) {
  // The fake device never asks: after the time allowed for its first request it counts as
  // gone, as a device whose server ended without a word.
  auto keeper = Keeper(hours(1));
  EXPECT_EQ(log.WaitFor(2).at(1), "close");
  keeper->Stop();
  EXPECT_EQ(keeper->Story().losses, 1);
}

// A device whose closing goes on until the test lets it finish, as with a sound server that
// stopped answering. What it shares with the test outlives both.
class StuckDevice final : public AudioDevice {
 public:
  struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;    // the closing may finish
    bool let_go = false;  // LetGo was called
    bool gone = false;    // the device was destroyed
  };

  explicit StuckDevice(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}
  ~StuckDevice() override {
    const std::lock_guard<std::mutex> lock(gate_->mutex);
    gate_->gone = true;
    gate_->changed.notify_all();
  }
  StuckDevice(const StuckDevice&) = delete;
  StuckDevice& operator=(const StuckDevice&) = delete;
  int SampleRate() const override { return 8000; }
  bool Open(StreamPlayer&, std::function<void()>, std::string&) override { return true; }
  void Close() override {
    std::unique_lock<std::mutex> lock(gate_->mutex);
    gate_->changed.wait(lock, [&] { return gate_->open; });
  }
  void LetGo() override {
    const std::lock_guard<std::mutex> lock(gate_->mutex);
    gate_->let_go = true;
  }

 private:
  std::shared_ptr<Gate> gate_;
};

TEST(DeviceKeeperEnd, ADeviceThatDoesNotFinishClosingIsLetGoAndKeptUntilItDoes) {
  auto gate = std::make_shared<StuckDevice::Gate>();
  std::string why_not;
  auto keeper = DeviceKeeper::Open(std::make_unique<StuckDevice>(gate),
                                   GameClock{std::chrono::steady_clock::now()}, 0.2f,
                                   {hours(1), hours(1), std::chrono::milliseconds(20)}, why_not);
  ASSERT_TRUE(keeper) << why_not;
  EXPECT_FALSE(keeper->Stop());
  EXPECT_FALSE(keeper->Stop());  // told again, without waiting again
  keeper.reset();                // the keeper's thread still holds the device
  std::unique_lock<std::mutex> lock(gate->mutex);
  EXPECT_TRUE(gate->let_go);
  EXPECT_FALSE(gate->gone);
  gate->open = true;
  gate->changed.notify_all();
  // Once the closing finishes, the thread ends and the device goes with it.
  EXPECT_TRUE(gate->changed.wait_for(lock, std::chrono::seconds(10), [&] { return gate->gone; }));
}

}  // namespace
}  // namespace hosts::audio
