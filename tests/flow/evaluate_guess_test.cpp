// SPDX-License-Identifier: MIT
#include "flow/evaluate_guess.h"

#include <gtest/gtest.h>

#include "console/sound_sink.h"
#include "hosts/headless/headless_session.h"
#include "support/board_text.h"

namespace flow {
namespace {

using testing_support::TextAt;
namespace board = screens::board;

// Turns scored against the secret 1 2 3 4, as the input loop hands them over.
class TurnsTest : public testing::Test {
 protected:
  // Every entry the loudspeaker queues, per turn.
  struct Recorder : console::SoundSink {
    // One inner list per guess. Queued appends to the last one, so a list must exist before the
    // speaker queues anything.
    std::vector<std::vector<console::MusicEntry>> turns;
    void Queued(const console::ScheduledEntry& e) override { turns.back().push_back(e.entry); }
    void Silenced(console::Nanos) override {}
  };

  // Runs all guesses in one session, so rows, try count and sound carry over from guess to guess.
  // The script must finish by itself, and an exception thrown in it resurfaces here.
  void Play(const std::vector<std::string>& entries) {
    // The digits sit at indexes 1 to 4, in the order of secretText; index 0 is only a filler.
    game_.secretDigits = {0, 1, 2, 3, 4};
    game_.secretText = "1234";
    session_ = std::make_unique<console::HeadlessSession>([this, entries](console::Console& con) {
      con.SetScrollRows(1, 25);
      con.SetColor(15, 14);
      con.Speaker().AddSink(sound_);
      for (const std::string& entry : entries) {
        game_.entryText = entry;
        // Opened before the guess is scored, so even a silent turn keeps its own index.
        sound_.turns.emplace_back();
        outcomes_.push_back(EvaluateGuess(con, game_));
      }
      con.Speaker().RemoveSink(sound_);
    });
    session_->RunUntilWaiting();
    ASSERT_TRUE(session_->Ended());
    session_->RethrowError();
  }
  console::HeadlessSession& s() { return *session_; }

  rules::GameState game_;
  Recorder sound_;
  std::vector<rules::TurnOutcome> outcomes_;
  // Declared last and so destroyed first, while the members its script refers to still exist.
  std::unique_ptr<console::HeadlessSession> session_;
};

// 1253 has 1 and 2 in place and 3 elsewhere, hence + 2 and - 1; a count of zero is left out, and
// no match at all shows a bare 0.
TEST_F(TurnsTest, ResultFormsFromColumnTwentyNine) {
  Play({"1253", "2310", "1567", "5678", "1234"});
  const struct {
    int row;
    std::string line;
  } lines[] = {
      {8, " 1            1253          + 2  - 1 "}, {9, " 2            2310          - 3 "},
      {10, " 3            1567          + 1  "},    {11, " 4            5678          0"},
      {12, " 5            1234          + 4  "},
  };
  for (const auto& l : lines) {
    // Two columns more than the expected line are read, so stray characters after the result fail
    // too.
    EXPECT_EQ(s().Text(l.row, 1, static_cast<int>(l.line.size()) + 2), l.line + "  ") << l.row;
  }
  EXPECT_EQ(s().Text(7, 1, 80), std::string(80, ' '));  // row 7 stays empty
  EXPECT_EQ(outcomes_.back(), rules::TurnOutcome::kWon);
  EXPECT_EQ(TextAt(s(), board::kTryCount, 3), " 5 ");
}

TEST_F(TurnsTest, NoMatchPlaysTheLowNoteAnyMatchTheRisingSweepAndInvalidEntriesNothing) {
  // 5671 has only a misplaced 1, which is enough for the sweep.
  Play({"5678", "5671", "123"});
  // "o0l3a" at the start tempo 120, normal articulation: A of octave 0 for 348 ticks, then
  // 49 ticks of silence.
  EXPECT_EQ(sound_.turns[0], (std::vector<console::MusicEntry>{{110, 348}, {0, 49}}));
  std::vector<console::MusicEntry> sweep;
  for (int f = 200; f <= 6000; f += 100) sweep.push_back({f, 3});
  EXPECT_EQ(sound_.turns[1], sweep);  // 59 tones of 3 ticks each
  EXPECT_TRUE(sound_.turns[2].empty());
}

TEST_F(TurnsTest, InvalidEntriesAreCountedNowhere) {
  Play({"123", "12a4", "1 34", "12345", ""});
  EXPECT_EQ(game_.tryCount, 0);
  EXPECT_EQ(TextAt(s(), board::kTryCount, 3), "   ");
  EXPECT_EQ(s().Text(8, 1, 80), std::string(80, ' '));
}

TEST_F(TurnsTest, SeventeenthOnRowTwentyFourEighteenthScrollsTheHistoryOnly) {
  // The first guess lands on row 8, so the 17th fills row 24 (8 + 16) and the 18th has to scroll.
  // The differing entries show which line moved where.
  std::vector<std::string> entries(18, "5678");
  entries[0] = "5671";
  entries[16] = "5672";
  entries[17] = "5673";
  Play(entries);
  EXPECT_EQ(s().Text(24, 15, 4), "5673");               // the 18th, on row 24
  EXPECT_EQ(s().Text(23, 15, 4), "5672");               // the 17th moved up from row 24
  EXPECT_EQ(s().Text(7, 1, 18), " 1            5671");  // the 1st moved up from row 8
  EXPECT_EQ(s().Text(8, 1, 4), " 2  ");
  EXPECT_EQ(TextAt(s(), board::kTryCount, 4), " 18 ");  // rows outside 7 to 24 never move
}

TEST_F(TurnsTest, FromTheTenthTryTheNumberTakesFourColumns) {
  Play(std::vector<std::string>(10, "5678"));
  // The wider number uses up a blank, so the guess still starts in column 15.
  EXPECT_EQ(s().Text(17, 1, 18), " 10           5678");
  EXPECT_EQ(s().Text(17, 29, 1), "0");
}

}  // namespace
}  // namespace flow
