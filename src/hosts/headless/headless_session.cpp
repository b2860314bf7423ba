// SPDX-License-Identifier: MIT
#include "hosts/headless/headless_session.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "console/fatal_error.h"

namespace hosts::headless {
namespace {
// A game that neither waits nor ends within this much real time is stuck in a loop.
constexpr auto kStuck = std::chrono::seconds(60);
}  // namespace

// Fields missing from the text stay 0. The part after the point is read as a whole number of
// hundredths, so it needs two digits: "10:15:30.25" gives (10 * 60 + 15) * 60 + 30 + 0.25 =
// 36930.25.
double At(std::string_view clock) {
  int h = 0, m = 0, s = 0, cs = 0;
  const std::string text(clock);
  std::sscanf(text.c_str(), "%d:%d:%d.%d", &h, &m, &s, &cs);
  return (h * 60.0 + m) * 60.0 + s + cs / 100.0;
}

HeadlessSession::HeadlessSession(double time_of_day, Game game)
    : host_(time_of_day),
      console_(std::make_unique<console::Console>(host_)),
      game_(std::move(game)) {
  host_.OnLimit([this] { Park(); });
  // The thread starts last, when the members it uses exist, and holds the game back until the
  // first Resume.
  thread_ = std::thread([this] {
    {
      std::unique_lock lock(mutex_);
      turn_changed_.wait(lock, [this] { return game_turn_; });
    }
    try {
      game_(*console_);
    } catch (const console::EndRequest&) {
      // The test ended the session while the game still ran.
    } catch (...) {
      // An exception leaving the thread function would terminate the process, so it is kept for
      // RethrowError.
      error_ = std::current_exception();
    }
    std::lock_guard lock(mutex_);
    ended_ = true;
    game_turn_ = false;
    turn_changed_.notify_all();
  });
}

HeadlessSession::~HeadlessSession() {
  if (!ended_) {
    // The request must come before Resume: a parked game then wakes to it and unwinds with
    // EndRequest, which lets join return.
    host_.RequestEnd();
    Resume();
  }
  thread_.join();
}

// Runs inside the host's wait, so the game stays blocked there until Resume hands the turn back.
void HeadlessSession::Park() {
  std::unique_lock lock(mutex_);
  game_turn_ = false;
  turn_changed_.notify_all();
  turn_changed_.wait(lock, [this] { return game_turn_; });
}

void HeadlessSession::Resume() {
  std::unique_lock lock(mutex_);
  if (ended_) return;
  game_turn_ = true;
  turn_changed_.notify_all();
  if (!turn_changed_.wait_for(lock, kStuck, [this] { return !game_turn_; })) {
    std::fprintf(stderr, "headless session: the game neither waits nor ends\n");
    // A looping thread could never be joined, so the whole process ends here.
    std::abort();
  }
}

void HeadlessSession::Type(std::string_view text) {
  for (const char c : text) host_.Key(console::KeyText(1, c));
}

void HeadlessSession::Advance(console::Nanos span) {
  host_.SetLimit(host_.Now() + span);
  Resume();
}

void HeadlessSession::RunFor(console::Nanos span) {
  host_.SetLimit(host_.Now() + span, true);
  Resume();
  host_.SetLimit(host_.Now());
}

void HeadlessSession::RethrowError() const {
  if (error_) std::rethrow_exception(error_);
}

// Columns count from 1, and a length reaching past the last column gives a shorter string.
std::string HeadlessSession::Text(int row, int col, int length) const {
  std::string text;
  for (int c = col; c < col + length && c <= console::kCols; ++c) {
    text += static_cast<char>(Screen().CharAt(row, c));
  }
  return text;
}

}  // namespace hosts::headless
