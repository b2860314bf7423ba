// SPDX-License-Identifier: MIT
// Whole games recorded on the terminal, kept as files and replayed: each end screen was
// checked once by hand against the rules (the scores against the secret shown), and says
// what it shows.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "flow/game.h"
#include "hosts/headless/headless_host.h"
#include "replay/recording.h"
#include "replay/replay_host.h"
#include "replay/replay_reader.h"
#include "rules/game_state.h"

namespace {

// The words of a row, as the eye reads them.
std::vector<std::string> Words(const console::TextScreen& screen, int row) {
  std::string text;
  for (int col = 1; col <= console::kCols; ++col)
    text += static_cast<char>(screen.CharAt(row, col));
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

struct Replayed {
  hosts::headless::HeadlessHost host;
  replay::Recording recording;
  std::unique_ptr<replay::ReplayHost> replay_host;
  std::unique_ptr<console::Console> con;
  rules::GameState game;

  explicit Replayed(const std::string& name) {
    const std::string path = std::string(TARVO_RECORDED_GAMES) + "/" + name;
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    recording = replay::ReadRecording(text.str(), path);
    replay::ReplayHost::Settings settings;
    settings.recording = &recording;
    replay_host = std::make_unique<replay::ReplayHost>(host, settings, false);
    con = std::make_unique<console::Console>(*replay_host);
    con->Speaker().SetWakeLead(replay::kWakeLead);  // as the recorded game's sound output set it
    try {
      flow::RunGame(*con, game);
      ADD_FAILURE() << name << " ended by itself";
    } catch (const console::EndRequest&) {
      // the recording's end: the session was closed there
    }
  }
  std::vector<std::string> Row(int row) const { return Words(con->Text(), row); }
};

using Row = std::vector<std::string>;

// Zed's five guesses, then Snitch: the secret 8904 shows. 1234 has the 4 in its place;
// 5678 the 8 elsewhere; 9012 the 9 and the 0 elsewhere; 3456 the 4 elsewhere; 0987 the 9 in
// its place and the 0 and the 8 elsewhere.
TEST(RecordedGames, FiveGuessesScoredAgainstTheSnitchedSecret) {
  const Replayed r("snitched.rpl");
  EXPECT_EQ(r.Row(3), (Row{"Your", "Name:", "Zed", "Start", ":", "13:46:02"}));
  EXPECT_EQ(r.Row(4), (Row{"My", "number:", "8904", "Elapsed", ":", "13:46:07"}));
  EXPECT_EQ(r.game.secretText, "8904");
  EXPECT_EQ(r.Row(8), (Row{"1", "1234", "+", "1"}));
  EXPECT_EQ(r.Row(9), (Row{"2", "5678", "-", "1"}));
  EXPECT_EQ(r.Row(10), (Row{"3", "9012", "-", "2"}));
  EXPECT_EQ(r.Row(11), (Row{"4", "3456", "-", "1"}));
  EXPECT_EQ(r.Row(12), (Row{"5", "0987", "+", "1", "-", "2"}));
  EXPECT_EQ(r.Row(13), Row{});
}

// Ann guesses 1357 (the 1 and the 7 of 6714 elsewhere), pauses, snitches and wins with the
// secret: the win's greeting and its keys on row 25.
TEST(RecordedGames, AWinAfterAPauseAndASnitch) {
  const Replayed r("won.rpl");
  EXPECT_EQ(r.game.secretText, "6714");
  EXPECT_EQ(r.Row(3), (Row{"Your", "Name:", "Ann", "Start", ":", "13:46:23"}));
  EXPECT_EQ(r.Row(8), (Row{"1", "1357", "-", "2"}));
  EXPECT_EQ(r.Row(9), (Row{"2", "6714", "+", "4"}));
  EXPECT_EQ(r.Row(6), (Row{"Bravooo.....", "Ann"}));
  EXPECT_EQ(r.Row(25), (Row{"F1", "Again..", "F2", "Quit"}));
}

// Bo guesses 2468, resets (a new secret, the history gone), guesses 1357, declines to quit
// and snitches: 4629 shares no digit with 1357, scored 0.
TEST(RecordedGames, AResetGivesANewSecretAndAnEmptyHistory) {
  const Replayed r("reset.rpl");
  EXPECT_EQ(r.game.secretText, "4629");
  EXPECT_EQ(r.Row(3), (Row{"Your", "Name:", "Bo", "Start", ":", "13:46:53"}));
  EXPECT_EQ(r.Row(8), (Row{"1", "1357", "0"}));
  EXPECT_EQ(r.Row(9), Row{});
}

}  // namespace
