// SPDX-License-Identifier: MIT
#include "screens/intro.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "console/font.h"
#include "console/graphics_screen.h"
#include "console/key_text.h"
#include "hosts/headless/headless_session.h"

namespace screens {
namespace {

using console::FunctionKey;
using console::GraphicsScreen;
using std::chrono::seconds;

// The last notes of the second and third tunes: tune 2 ends on B (octave 3) and a rest, tune 3
// on A (octave 2). Tune 1 fits the queue at once, so no wait ends after it.
constexpr int kTune2Last = 988, kTune3Last = 440;

// ShowIntro on the headless host; what it left behind is recorded as it returns, then the
// game reads one more key.
class IntroTest : public testing::Test {
 protected:
  void Start(float result = 0) {
    session_.reset();
    game_ = {};
    returned_ = false;
    result_ = result;
    session_ = std::make_unique<console::HeadlessSession>([this](console::Console& con) {
      ShowIntro(con, game_, result_);
      returned_at_ = con.Speaker().Time().Now();
      for (const auto& entry : con.Speaker().Queued()) {
        if (entry.entry.frequency != 0) last_note_ = entry.entry.frequency;
      }
      returned_ = true;
      while (key_after_.empty()) key_after_ = con.PollKey();
    });
  }
  void KeyAt(seconds at, console::KeyText key) { s().Host().KeyAt(at, std::move(key)); }
  // Runs until virtual time `at` (from the start).
  void RunTo(seconds at) { s().RunFor(at - s().Host().Now()); }
  console::HeadlessSession& s() { return *session_; }

  rules::GameState game_;
  float result_ = 0;
  bool returned_ = false;
  console::Nanos returned_at_{};
  int last_note_ = 0;
  console::KeyText key_after_;
  std::unique_ptr<console::HeadlessSession> session_;
};

TEST_F(IntroTest, ChoiceDuringTheMusicEndsAtTheTestAfterTheTuneBeingQueued) {
  // Tune 1 fits the queue at once; tune 2 is being queued for the first 4 s or so, tune 3
  // from then on to about 8 s.
  struct Case {
    seconds at;
    int key;
    float result;
    int last_note;
  } cases[] = {
      {seconds(1), 1, 1, kTune2Last},
      {seconds(2), 2, 0, kTune2Last},
      {seconds(6), 1, 1, kTune3Last},
  };
  for (const Case& c : cases) {
    Start(c.result == 0 ? 1.0f : 0.0f);
    KeyAt(c.at, FunctionKey(c.key));
    RunTo(seconds(20));
    ASSERT_TRUE(returned_) << "F" << c.key << " at " << c.at.count() << " s";
    EXPECT_EQ(result_, c.result);
    EXPECT_EQ(game_.introChoice, c.key);
    EXPECT_EQ(last_note_, c.last_note) << "F" << c.key << " at " << c.at.count() << " s";
    EXPECT_LT(returned_at_, c.at + seconds(4));
  }
}

TEST_F(IntroTest, F1WhileTheTitleIsDrawnIsAnOrdinaryKey) {
  Start();
  s().Press(FunctionKey(1));  // at time 0: the key events are not armed yet
  RunTo(seconds(30));
  EXPECT_FALSE(returned_);
  EXPECT_EQ(game_.introChoice, 0);
  s().Press(FunctionKey(1));
  RunTo(seconds(40));
  ASSERT_TRUE(returned_);
  EXPECT_EQ(result_, 1);
}

TEST_F(IntroTest, EscAndEnterEndTheWaitOnlyAfterTheNextWholePass) {
  // A pass of the three tunes lasts about 12.4 s. A key pressed at 1 s, while the first pass
  // queues tune 2, is read at the start of the second pass (about 8.5 s), which then queues
  // all three tunes (to about 21 s).
  for (const char* key : {"\x1b", "\r"}) {
    Start(0.5f);
    KeyAt(seconds(1), key);
    RunTo(seconds(16));
    EXPECT_FALSE(returned_);
    RunTo(seconds(30));
    ASSERT_TRUE(returned_);
    EXPECT_EQ(result_, 0.5f);  // left as the caller set it
    EXPECT_EQ(game_.introChoice, 0);
    EXPECT_EQ(last_note_, kTune3Last);
  }
}

TEST_F(IntroTest, OtherKeysAreReadOnePerPass) {
  Start();
  KeyAt(seconds(1), "x");
  KeyAt(seconds(1), "y");
  KeyAt(seconds(1), "\r");  // read by the fourth pass, from about 33 s to 46 s
  RunTo(seconds(40));
  EXPECT_FALSE(returned_);
  RunTo(seconds(50));
  EXPECT_TRUE(returned_);
}

TEST_F(IntroTest, KeysLeftAreDiscardedAndTheChoiceKeysAreOffAfterwards) {
  Start();
  KeyAt(seconds(2), "a");
  KeyAt(seconds(2), "b");
  KeyAt(seconds(3), FunctionKey(1));
  RunTo(seconds(10));
  ASSERT_TRUE(returned_);
  EXPECT_TRUE(key_after_.empty());
  s().Press(FunctionKey(2));  // the key event is off: F2 reaches the buffer
  s().RunUntilWaiting();
  EXPECT_EQ(key_after_, FunctionKey(2));
  EXPECT_EQ(game_.introChoice, 1);
}

// The picture of the intro as the Part's steps draw it, built with the graphics screen alone.
struct Box {
  double x1, y1, x2, y2;
  bool filled;
  int color;
};

std::array<Box, 7> TitleBoxes(int i, int j) {
  const double s = 3.4, x = 50 + s * i, sj = s * j;
  return {{
      {x, 150 + sj, x + s, 150 + sj + s, false, j + 31},
      {x, 150 + sj, x + s + 3, 150 + sj + s + 3, false, j + 3},
      {x, 35 + sj, x + s, 35 + sj + s, true, j + 3},
      {x, 35 + sj, x + s + 3, 35 + sj + s + 3, true, j + 3},
      {x, 260 + sj, x + s + 6, 260 + sj + s + 3, true, 1},
      {x, 263 + sj, x + s, 260 + sj + s + 6, true, 4},
      {x - 1, 262 + sj, x + s, 262 + sj + s, true, 15},
  }};
}

std::unique_ptr<GraphicsScreen> ExpectedIntro() {
  auto g = std::make_unique<GraphicsScreen>();
  const auto text = [&](int col, const std::string& t, int color) {
    for (std::size_t k = 0; k < t.size(); ++k) {
      g->DrawGlyph(1, col + static_cast<int>(k), console::Glyph(static_cast<std::uint8_t>(t[k])),
                   color);
    }
  };
  text(5, " F1 = CONTINUE ", 15);
  text(65, " F2 = QUIT", 15);
  text(25, "TARVOLENQUISTRAMONDE", 14);
  g->DrawBox(1, 0, 637, 14, 9, std::nullopt, false);
  g->DrawBox(1, 15, 637, 347, 9, std::nullopt, false);
  g->SetViewport(1, 1, 638, 346, std::nullopt, 9);
  for (int i = 0; i <= 160; ++i) {
    for (int j = 0; j <= 13; ++j) {
      if (g->PixelColor(i + 191, j) != 14) continue;
      for (const Box& b : TitleBoxes(i, j)) {
        g->DrawBox(b.x1, b.y1, b.x2, b.y2, b.color, b.filled ? std::nullopt : std::optional(0x0AAA),
                   b.filled);
      }
    }
  }
  return g;
}

TEST_F(IntroTest, DrawsTheTopRowTheFramesAndTheMagnifiedTitle) {
  Start();
  RunTo(seconds(1));
  ASSERT_FALSE(returned_);
  EXPECT_EQ(s().Con().ScreenMode(), 9);
  const GraphicsScreen& shown = s().Con().Graphics();
  EXPECT_EQ(shown.Viewport(), (console::PixelRect{1, 1, 638, 346}));
  const auto expected = ExpectedIntro();
  for (int y = 0; y < console::kPixelHeight; ++y) {
    for (int x = 0; x < console::kPixelWidth; ++x) {
      ASSERT_EQ(shown.At(x, y), expected->At(x, y)) << x << "," << y;
    }
  }
  EXPECT_EQ(s().Host().LastPresentedGraphics(), shown);  // the host shows it while music plays
}

TEST(IntroTitle, EveryBoxOfEveryLitPixelStaysInsideTheViewport) {
  const auto g = ExpectedIntro();
  int lit = 0;
  for (int i = 0; i <= 160; ++i) {
    for (int j = 0; j <= 13; ++j) {
      if (g->PixelColor(i + 191, j) != 14) continue;
      ++lit;
      EXPECT_LT(j, 13) << "pixel row 14 of the screen is the frame";
      for (const Box& b : TitleBoxes(i, j)) {
        for (const double x : {b.x1, b.x2}) {
          EXPECT_GE(std::lround(x), 0);
          EXPECT_LE(std::lround(x), 637);  // the viewport is 638 x 346 pixels
        }
        for (const double y : {b.y1, b.y2}) {
          EXPECT_GE(std::lround(y), 0);
          EXPECT_LE(std::lround(y), 345);
        }
      }
    }
  }
  EXPECT_GT(lit, 200);
}

}  // namespace
}  // namespace screens
