// SPDX-License-Identifier: MIT
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "console/console.h"
#include "hosts/headless/headless_host.h"

namespace hosts::headless {

// Runs game code on the headless host, one side at a time: the game runs until it waits for
// a key past the time the test allows, then the test looks at the screen and scripts more
// keys. Reads like the game's own steps:
//   HeadlessSession s(At("10:15:30.00"), [&](Console& c) { ... });
//   s.Type("Ann\r"); s.RunUntilWaiting(); EXPECT_EQ(s.Text(3, 16, 3), "Ann");
class HeadlessSession {
 public:
  using Game = std::function<void(console::Console&)>;

  HeadlessSession(double time_of_day, Game game);
  explicit HeadlessSession(Game game) : HeadlessSession(10 * 3600.0, std::move(game)) {}
  ~HeadlessSession();
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;

  // Keys pressed now (in virtual time); each byte of `text` is one key.
  void Press(console::KeyText key) { host_.Key(std::move(key)); }
  void Type(std::string_view text);
  // Lets the game run until it waits for a key with no scripted key left at this time.
  void RunUntilWaiting() { Advance(console::Nanos(0)); }
  // Lets virtual time run on by `span` (handlers fall due, tunes play), then until waiting.
  void Advance(console::Nanos span);
  // Lets the game run for exactly `span` of virtual time and stops it there, wherever it
  // waits, a tune included (for screens that play music until a key is pressed).
  void RunFor(console::Nanos span);

  bool Ended() const { return ended_; }
  // Rethrows what ended the game with an error (a FatalError, a failed expectation...).
  void RethrowError() const;
  std::exception_ptr Error() const { return error_; }

  console::Console& Con() { return *console_; }
  HeadlessHost& Host() { return host_; }
  const console::TextScreen& Screen() const { return console_->Text(); }
  // `length` characters of a row from a column, as bytes of the PC character set.
  std::string Text(int row, int col, int length) const;
  std::uint8_t Color(int row, int col) const { return Screen().ColorAt(row, col); }
  std::string Row(int row) const { return Text(row, 1, console::kCols); }

 private:
  void Park();    // on the game's thread
  void Resume();  // on the test's thread

  HeadlessHost host_;
  std::unique_ptr<console::Console> console_;
  Game game_;
  std::mutex mutex_;
  std::condition_variable turn_changed_;
  bool game_turn_ = false;
  bool ended_ = false;
  std::exception_ptr error_;
  std::thread thread_;
};

// Seconds since midnight of "hh:mm:ss" or "hh:mm:ss.cc".
double At(std::string_view clock);

}  // namespace hosts::headless
