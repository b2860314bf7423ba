// SPDX-License-Identifier: MIT
#include "replay/replay_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/key_text.h"
#include "console/sound_sink.h"
#include "flow/game.h"
#include "hosts/headless/headless_host.h"
#include "replay/recording.h"
#include "replay/replay_reader.h"
#include "rules/game_state.h"

namespace {

using console::FunctionKey;
using console::KeyText;
using console::Nanos;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The host in front of the headless one, showing the screens to a log: what was shown, and
// when on the game's clock.
class Shown : public console::Host {
 public:
  explicit Shown(console::Host& inner) : inner_(inner) {}
  void Watch(const console::TimeSource& clock) { clock_ = &clock; }
  console::TimeSource& Time() override { return inner_.Time(); }
  console::FileStore& Files() override { return inner_.Files(); }
  void Present(const console::TextScreen& screen, const console::ScreenDamage&) override {
    frames.push_back({clock_->Now(), screen.Image()});
  }
  void ConnectKeyboard(console::KeyboardInput& keyboard) override {
    inner_.ConnectKeyboard(keyboard);
  }
  void TakeInput() override { inner_.TakeInput(); }
  bool RunProgram(const std::vector<std::string>& argv) override { return inner_.RunProgram(argv); }
  std::optional<std::string> Environment(const std::string& name) const override {
    return inner_.Environment(name);
  }
  struct Frame {
    Nanos at;
    std::array<std::uint8_t, console::kImageBytes> image;
    bool operator==(const Frame&) const = default;
  };
  std::vector<Frame> frames;

 private:
  console::Host& inner_;
  const console::TimeSource* clock_ = nullptr;
};

struct Sound : console::SoundSink {
  std::vector<std::pair<Nanos, console::MusicEntry>> entries;
  void Queued(const console::ScheduledEntry& e) override {
    entries.push_back({e.Start(), e.entry});
  }
  void Silenced(Nanos at) override { entries.push_back({at, {}}); }
};

// What one run left: the screens shown, the sound, the secret, the last screen.
struct Outcome {
  std::vector<Shown::Frame> frames;
  std::vector<std::pair<Nanos, console::MusicEntry>> sound;
  std::string secret;
  std::string record;
  bool ended_by_itself = false;
  std::size_t programs = 0;  // programs the inner host ran
};

// A player who answers what the game shows: each turn gives the keys to type once the game
// waits, from what the game holds at that moment (the secret, for the winning guess).
using Turn = std::function<std::vector<KeyText>(const rules::GameState&)>;

std::vector<KeyText> Keys(std::string_view text) {
  std::vector<KeyText> keys;
  for (const char c : text) keys.push_back(KeyText(1, c));
  return keys;
}

// Plays on a headless host: live with the turns (recorded), or replaying `recording`.
// `setup` may change the settings and script the inner host (the player's keys in a replay).
using Setup = std::function<void(replay::ReplayHost::Settings&, hosts::headless::HeadlessHost&)>;

Outcome Play(const std::vector<Turn>& turns, const replay::Recording* recording,
             double time_of_day = 10 * 3600.0 + 15 * 60 + 30.25, const Setup& setup = {}) {
  hosts::headless::HeadlessHost headless(time_of_day);
  Shown shown(headless);
  Outcome run;
  replay::ReplayHost::Settings settings;
  settings.recording = recording;
  if (setup) setup(settings, headless);
  settings.record = [&run](std::string_view line) { run.record += line; };
  replay::ReplayHost host(shown, settings, false);
  shown.Watch(host);
  rules::GameState game;
  std::size_t next = 0;
  const auto take_turn = [&] {
    if (next == turns.size()) {
      headless.RequestEnd();
      return;
    }
    Nanos at = headless.Now() + milliseconds(700);
    for (const KeyText& key : turns[next](game)) {
      headless.KeyAt(at, key);
      at += milliseconds(130);
    }
    ++next;
    headless.SetLimit(at + seconds(4), true);  // the win screen plays on without a key wait
  };
  headless.OnLimit(take_turn);
  // The intro plays its tunes without ever waiting for a key: its key comes up front.
  if (recording == nullptr) take_turn();
  console::Console con(host);
  con.Speaker().SetWakeLead(replay::kWakeLead);
  Sound sound;
  con.Speaker().AddSink(sound);
  try {
    flow::RunGame(con, game);
    run.ended_by_itself = true;
  } catch (const console::EndRequest&) {
  }
  host.Finish();
  con.Shutdown();
  con.Speaker().RemoveSink(sound);
  run.frames = shown.frames;
  run.sound = sound.entries;
  run.secret = game.secretText;
  run.programs = headless.Programs().size();
  return run;
}

// A whole game: the intro, a name, a guess, Help, Pause, Snitch, Reset, a win, and the end.
std::vector<Turn> WholeGame() {
  const auto keys = [](const std::vector<KeyText>& k) {
    return [k](const rules::GameState&) { return k; };
  };
  return {
      keys({FunctionKey(1)}),       // the intro: on to the game
      keys(Keys("Ann\r")),          // the name
      keys(Keys("1234\r")),         // a guess
      keys({FunctionKey(1)}),       // Help and back
      keys({FunctionKey(2)}),       // Pause
      keys(Keys("x")),              // and on
      keys({FunctionKey(3), "Y"}),  // Snitch the number
      keys({FunctionKey(4), "Y"}),  // Reset: a new secret
      [](const rules::GameState& g) { return Keys(g.secretText + "\r"); },  // the win
      keys({FunctionKey(2)}),                                               // the win screen: quit?
      keys({"y"}),                                                          // yes
  };
}

TEST(ReplayHostTest, AReplayShowsTheSameScreensAtTheSameMomentsWithTheSameSound) {
  const Outcome live = Play(WholeGame(), nullptr);
  ASSERT_TRUE(live.ended_by_itself) << live.record;
  const replay::Recording recording = replay::ReadRecording(live.record, "live.rpl");
  // The replay runs on a host whose own clock says something else entirely.
  const Outcome again = Play({}, &recording, 3 * 3600.0);
  EXPECT_TRUE(again.ended_by_itself);
  EXPECT_EQ(again.secret, live.secret);
  ASSERT_EQ(again.frames.size(), live.frames.size());
  EXPECT_TRUE(again.frames == live.frames);
  EXPECT_EQ(again.sound, live.sound);
  // Replayed and recorded again, it is the same file.
  EXPECT_EQ(again.record, live.record);
}

TEST(ReplayHostTest, TheFileNamesTheStartTheMarkerTheViewerAndTheEnd) {
  const Outcome live = Play(WholeGame(), nullptr, 10 * 3600.0 + 15 * 60 + 30.25);
  EXPECT_TRUE(live.record.starts_with(
      "tarvo-replay 1\nstart 10:15:30.250000\nintro no\nmarker 0.000001000 none\n"))
      << live.record;
  const replay::Recording recording = replay::ReadRecording(live.record, "live.rpl");
  int programs = 0;
  for (const replay::Event& event : recording.events) {
    if (event.kind == replay::Event::Kind::kProgram) ++programs;
  }
  EXPECT_EQ(programs, 1);
  EXPECT_TRUE(recording.end.has_value());
}

TEST(ReplayHostTest, AGameEndedUnaskedReplaysToItsLastKeyAndEndsThere) {
  std::vector<Turn> turns = WholeGame();
  turns.resize(3);  // the intro, the name, a guess: then the session ends as a signal would
  const Outcome live = Play(turns, nullptr);
  ASSERT_FALSE(live.ended_by_itself);
  // With the end line written as the game ended, the replay ends there too: every screen.
  const replay::Recording whole = replay::ReadRecording(live.record, "ended.rpl");
  const Outcome again = Play({}, &whole);
  EXPECT_FALSE(again.ended_by_itself);
  EXPECT_EQ(again.secret, live.secret);
  EXPECT_TRUE(again.frames == live.frames);
  // Without it, as a lost terminal leaves the file, the replay ends at the last key: what it
  // showed is what the game showed until then.
  const std::string cut = live.record.substr(0, live.record.rfind("end "));
  const replay::Recording to_last_key = replay::ReadRecording(cut, "cut.rpl");
  const Outcome shorter = Play({}, &to_last_key);
  EXPECT_FALSE(shorter.ended_by_itself);
  ASSERT_LT(shorter.frames.size(), live.frames.size());
  EXPECT_TRUE(std::equal(shorter.frames.begin(), shorter.frames.end(), live.frames.begin()));
  EXPECT_LE(shorter.frames.back().at, to_last_key.events.back().at + seconds(1));
}

// A replay in real time on the inner host's clock: the headless host's, which jumps to each
// wait's end, so the paced replay runs through its waits as the recorded game did.
void OnTheInnerClock(replay::ReplayHost::Settings& settings, hosts::headless::HeadlessHost& inner) {
  settings.paced = true;
  inner.SetLimit(seconds(3600));
}

TEST(ReplayHostTest, APacedReplayAtAnySpeedShowsWhatTheReplayInNoTimeShows) {
  const Outcome live = Play(WholeGame(), nullptr);
  const replay::Recording recording = replay::ReadRecording(live.record, "live.rpl");
  for (const double speed : {1.0, 7.5}) {
    const Outcome paced = Play({}, &recording, 0, [speed](auto& settings, auto& inner) {
      OnTheInnerClock(settings, inner);
      settings.speed = speed;
    });
    EXPECT_TRUE(paced.ended_by_itself);
    EXPECT_TRUE(paced.frames == live.frames) << speed;
    EXPECT_EQ(paced.programs, 0u);  // the board's round trip only
  }
  const Outcome viewer = Play({}, &recording, 0, [](auto& settings, auto& inner) {
    OnTheInnerClock(settings, inner);
    settings.run_viewer = true;
  });
  EXPECT_EQ(viewer.programs, 1u);
  EXPECT_TRUE(viewer.frames == live.frames);
}

TEST(ReplayHostTest, OtherKeysDoNothingAndAPauseHoldsTheReplay) {
  const Outcome live = Play(WholeGame(), nullptr);
  const replay::Recording recording = replay::ReadRecording(live.record, "live.rpl");
  const Outcome held = Play({}, &recording, 0, [](auto& settings, auto& inner) {
    OnTheInnerClock(settings, inner);
    for (const char* key : {"1", "\r", "\x1b", "y"}) inner.KeyAt(seconds(2), key);
    inner.KeyAt(seconds(5), " ");   // held ...
    inner.KeyAt(seconds(65), " ");  // ... for a minute
  });
  EXPECT_TRUE(held.ended_by_itself);
  EXPECT_EQ(held.secret, live.secret);
  EXPECT_TRUE(held.frames == live.frames);
}

TEST(ReplayHostTest, TabTakesTheGameOverAndTheKeysAreThePlayersFromThere) {
  const Outcome live = Play(WholeGame(), nullptr);
  const replay::Recording recording = replay::ReadRecording(live.record, "live.rpl");
  // After the name and the first guess (the third turn's keys) the player takes over.
  const Nanos first_guess_entered = recording.events[10].at;
  ASSERT_EQ(recording.events[10].key, "\r");
  const Outcome taken = Play({}, &recording, 0, [&](auto& settings, auto& inner) {
    OnTheInnerClock(settings, inner);
    inner.KeyAt(first_guess_entered + seconds(1), "\t");
    Nanos at = first_guess_entered + seconds(2);
    for (const char* key : {"5", "6", "7", "8", "\r", "\x1b", "y"}) {
      inner.KeyAt(at, key);
      at += milliseconds(100);
    }
  });
  EXPECT_TRUE(taken.ended_by_itself);
  // The board as the replay left it, with the player's guess below the replayed one.
  const replay::Recording again = replay::ReadRecording(taken.record, "taken.rpl");
  EXPECT_EQ(again.start_micros, recording.start_micros);
  std::string keys;
  for (const replay::Event& event : again.events) {
    if (event.kind == replay::Event::Kind::kKey) keys += event.key;
  }
  EXPECT_EQ(keys, std::string(1, '\0') + "\x3b" + "Ann\r1234\r5678\r\x1by");
  // Recorded again, it replays to the same screens.
  const Outcome replayed = Play({}, &again);
  EXPECT_TRUE(replayed.frames == taken.frames);
}

}  // namespace
