// SPDX-License-Identifier: MIT
// Console operations in arbitrary order with arbitrary arguments, the event handlers among
// them running operations of their own. A request the console refuses is a clean
// console::FatalError that leaves the screen as it was; nothing else ever escapes, and the
// console's state stays in its ranges whatever was asked.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "console/key_text.h"
#include "flow/clock_tick.h"
#include "fuzz_support.h"
#include "rules/game_state.h"

namespace {

// One draw picks how wild the number is, then a second picks it: small values that requests often
// accept, wider ones, and at last the full int range. When the input has run out both draws give
// their lower bound, so the result is -3.
int AnyInt(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
      return in.ConsumeIntegralInRange(-3, 40);
    case 1:
      return in.ConsumeIntegralInRange(-1, 86401);
    case 2:
      return in.ConsumeIntegralInRange(-40000, 70000);
    default:
      return in.ConsumeIntegral<int>();
  }
}

// Empty stands for an argument left out. With the input used up ConsumeBool gives false, so the
// argument is then present and is -3.
std::optional<int> MaybeInt(FuzzedDataProvider& in) {
  if (in.ConsumeBool()) return std::nullopt;
  return AnyInt(in);
}

double AnyDouble(FuzzedDataProvider& in) {
  // ConsumeFloatingPoint yields finite values, so NaN and the infinities come from this table
  // alone. 32767.5 and -32768.5 lie half a step beyond the ends of a 16-bit integer.
  constexpr std::array<double, 10> kOdd = {std::numeric_limits<double>::quiet_NaN(),
                                           std::numeric_limits<double>::infinity(),
                                           -std::numeric_limits<double>::infinity(),
                                           -0.0,
                                           32767.5,
                                           -32768.5,
                                           1e300,
                                           std::numeric_limits<double>::denorm_min(),
                                           std::numeric_limits<double>::max(),
                                           0.1};
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
      return in.ConsumeFloatingPointInRange(-50.0, 700.0);
    case 1:
      return in.ConsumeFloatingPointInRange(-40000.0, 40000.0);
    case 2:
      return in.PickValueInArray(kOdd);
    default:
      return in.ConsumeFloatingPoint<double>();
  }
}

console::Switch AnySwitch(FuzzedDataProvider& in) {
  return in.PickValueInArray({console::Switch::kOn, console::Switch::kHeld, console::Switch::kOff});
}

// The code starts at 1, so neither kind of key is built from a zero code.
console::KeyText AnyKey(FuzzedDataProvider& in) {
  const auto code = in.ConsumeIntegralInRange(1, 255);
  return in.ConsumeBool() ? console::CharKey(code) : console::ScanKey(code);
}

// One run over one input: the machine, the game variables the clock writes, and the count of
// handler runs (the only thing besides an operation that writes on the screen).
class Run {
 public:
  // The host's callback and the handlers hold `this`, so a Run must stay where it was built, and
  // `in` must outlive it. Whether a program call reports true is drawn from the same input as
  // everything else.
  explicit Run(FuzzedDataProvider& in) : in_(in) {
    m_.host.OnProgram([this](const std::vector<std::string>&) { return in_.ConsumeBool(); });
  }

  // A step at depth 0 draws at least its operation number, so each turn uses up input and the loop
  // ends.
  void All() {
    while (in_.remaining_bytes() > 0) Step(0);
    // This stands outside the try in Step: a FatalError thrown by the shutdown would leave the
    // fuzz target and count as a failure.
    m_.con.Shutdown();
    ExpectSane();
  }

 private:
  // A handler: the game's clock tick, or the next operation of the input. It keeps a name
  // and reads it after its operation, which may have armed another handler in its place.
  console::Handler Handler(std::string name, int depth) {
    // `name` is copied into the closure. If arming another handler destroyed the one still
    // running, the read after the operation would touch freed memory, which a sanitizer reports.
    return [this, name, depth] {
      // Counted before the body, so that a handler which throws halfway is still seen by the
      // checks that compare this count.
      ++handler_runs_;
      if (in_.ConsumeBool()) {
        flow::ClockTick(m_.con, game_);
      } else {
        Step(depth + 1);
      }
      fuzz::Expect(!name.empty(), "handler lost its name");
    };
  }

  // `depth` is fixed when a handler is armed, not when it fires: one armed by a step at depth 3
  // runs its steps at depth 4 each time. A step at depth 12 can still arm handlers, but their own
  // steps return at once without reading input.
  void Step(int depth) {
    if (depth > 12) return;
    // Both ends are included: 0 to 32 have their own case in Operation, and 33 falls to the
    // default.
    const int op = in_.ConsumeIntegralInRange(0, 33);
    // The text-screen requests, whose refusal must change nothing.
    const bool text_operation = op == 0 || op == 1 || op == 2 || op == 8;
    const console::TextScreen text_before = m_.con.Text();
    const int handler_runs_before = handler_runs_;
    // Only FatalError is caught. An exception of another type passes through and ends the run as a
    // failure.
    try {
      Operation(op, depth);
    } catch (const console::FatalError&) {
      // A refused request: the program would stop here. Whatever changed the screen was a
      // handler at the event check, never the refused operation itself.
      if (text_operation && handler_runs_ == handler_runs_before) {
        fuzz::Expect(m_.con.Text() == text_before, "a refused request changed the text screen");
      }
    }
    // Runs after refused requests too, and inside handlers, so the state is also checked while an
    // outer operation is still under way.
    ExpectSane();
  }

  void ExpectSane() {
    fuzz::ExpectSaneScreen(m_.con.Text());
    fuzz::Expect(m_.con.ScreenMode() == 0 || m_.con.ScreenMode() == 9, "mode neither 0 nor 9");
    // Both corners belong to the viewport, so x1 == x2 is allowed and x2 must stay below the
    // width.
    const console::PixelRect& v = m_.con.Graphics().Viewport();
    fuzz::Expect(v.x1 >= 0 && v.x1 <= v.x2 && v.x2 < console::kPixelWidth && v.y1 >= 0 &&
                     v.y1 <= v.y2 && v.y2 < console::kPixelHeight,
                 "viewport off the screen");
    // The limit is 38 waiting entries and the one sounding.
    fuzz::Expect(m_.con.Speaker().Queued().size() <= 39, "music queue over its size");
  }

  // Runs operation number `op` with arguments from the input.
  void Operation(int op, int depth) {
    console::Console& con = m_.con;
    const int handler_runs_before = handler_runs_;
    switch (op) {
      case 0:
        con.SetScreenMode(in_.ConsumeBool() ? in_.ConsumeIntegralInRange(0, 9) : AnyInt(in_),
                          MaybeInt(in_), MaybeInt(in_));
        return;
      case 1:
        con.SetColor(AnyInt(in_), MaybeInt(in_));
        return;
      case 2: {
        // Drawn in separate statements because C++ leaves the order of draws within one argument
        // list open; only the last draw can stay in the call.
        const std::optional<int> row = MaybeInt(in_), col = MaybeInt(in_);
        const std::optional<int> visible = MaybeInt(in_), start = MaybeInt(in_);
        con.MoveCursor(row, col, visible, start, MaybeInt(in_));
        return;
      }
      case 3:
        con.PutText(in_.ConsumeRandomLengthString(100));
        return;
      case 4:
        con.PutLine(in_.ConsumeRandomLengthString(100));
        return;
      case 5:
        con.PutZoned(in_.ConsumeRandomLengthString(100));
        return;
      case 6: {
        const float x = in_.ConsumeBool() ? static_cast<float>(AnyInt(in_))
                                          : static_cast<float>(AnyDouble(in_));
        con.PutNumber(x, in_.PickValueInArray({console::Ending::kNone, console::Ending::kLine,
                                               console::Ending::kZone}));
        return;
      }
      case 7:
        con.ClearScreen();
        return;
      case 8:
        con.SetScrollRows(AnyInt(in_), AnyInt(in_));
        return;
      case 9:
        fuzz::Expect(con.CursorRow() >= 1 && con.CursorRow() <= 25, "CursorRow off the screen");
        return;
      case 10:
        fuzz::Expect(con.CursorCol() >= 1 && con.CursorCol() <= 80, "CursorCol off the screen");
        return;
      case 11: {
        const double x1 = AnyDouble(in_), y1 = AnyDouble(in_), x2 = AnyDouble(in_);
        const double y2 = AnyDouble(in_);
        const std::optional<int> fill = MaybeInt(in_);
        // Step keeps a copy of the text screen only, so the graphics operations take their own and
        // compare it here.
        const console::GraphicsScreen before = con.Graphics();
        try {
          con.SetViewport(x1, y1, x2, y2, fill, MaybeInt(in_));
        } catch (const console::FatalError&) {
          // A handler that ran during the call may have drawn on its own account, so the
          // comparison holds only if none did.
          if (handler_runs_ == handler_runs_before) {
            fuzz::Expect(con.Graphics() == before, "a refused SetViewport changed the screen");
          }
          // Passed on to Step, which treats it as any other refusal and then checks the ranges.
          throw;
        }
        return;
      }
      case 12: {
        const double x1 = AnyDouble(in_), y1 = AnyDouble(in_), x2 = AnyDouble(in_);
        const double y2 = AnyDouble(in_);
        const std::optional<int> color = MaybeInt(in_), style = MaybeInt(in_);
        const console::GraphicsScreen before = con.Graphics();
        try {
          con.DrawBox(x1, y1, x2, y2, color, style, in_.ConsumeBool());
        } catch (const console::FatalError&) {
          if (handler_runs_ == handler_runs_before) {
            fuzz::Expect(con.Graphics() == before, "a refused DrawBox changed the screen");
          }
          throw;
        }
        return;
      }
      case 13: {
        const double x = AnyDouble(in_);
        const int color = con.PixelColor(x, AnyDouble(in_));
        fuzz::Expect(color >= -1 && color <= 15, "PixelColor out of range");
        return;
      }
      case 14:
        // The key enters at the host, so a later operation can meet it by polling or through a key
        // event.
        m_.host.Key(AnyKey(in_));
        return;
      case 15: {
        const console::KeyText key = con.PollKey();
        fuzz::Expect(key.size() <= 2, "a key text longer than two bytes");
        return;
      }
      case 16:
        // Arming and switching are separate operations, so the input can switch events on before a
        // handler exists, or replace one while its events are held.
        con.ArmTimerEvent(AnyInt(in_), Handler("timer", depth));
        return;
      case 17:
        con.TimerEvents(AnySwitch(in_));
        return;
      case 18:
        con.ArmKeyEvent(AnyInt(in_), Handler("key", depth));
        return;
      case 19:
        con.KeyEvents(AnyInt(in_), AnySwitch(in_));
        return;
      case 20:
        fuzz::Expect(con.ClockText().size() == 8, "ClockText not eight characters");
        return;
      case 21: {
        // Mostly times of the right shape, with any digits.
        std::string clock = in_.ConsumeBytesAsString(8);
        // Near the end of the input fewer than eight bytes may come back, so the size is tested
        // before indexing. "12a34b56" becomes "12:34:56".
        if (clock.size() == 8 && in_.ConsumeBool()) clock[2] = clock[5] = ':';
        con.SetClock(clock);
        return;
      }
      case 22: {
        const double seconds = con.ClockSeconds();
        fuzz::Expect(seconds >= 0 && seconds < 86400, "ClockSeconds outside the day");
        return;
      }
      case 23: {
        const int tick = con.TickByte();
        fuzz::Expect(tick >= 0 && tick <= 255, "TickByte not a byte");
        return;
      }
      case 24:
        con.SeedRandom(AnyDouble(in_));
        return;
      case 25: {
        const float r = con.NextRandom();
        fuzz::Expect(r >= 0 && r < 1, "NextRandom outside 0 to 1");
        return;
      }
      case 26:
        con.RunCommand(in_.ConsumeRandomLengthString(130));
        return;
      case 27:
        con.FirstRunMarker();
        return;
      case 28:
        con.SetFirstRunMarker(AnyInt(in_));
        return;
      case 29: {
        const std::uint8_t ch = in_.ConsumeIntegral<std::uint8_t>();
        const std::uint8_t color = in_.ConsumeIntegral<std::uint8_t>();
        std::array<std::uint8_t, console::kImageBytes> image{};
        for (std::size_t i = 0; i < image.size(); i += 2) {
          // Two input bytes fill the whole image: even bytes count up from `ch` and wrap at 256,
          // odd ones repeat `color`. With ch = 250, the byte at i = 12 is 256, stored as 0.
          image[i] = static_cast<std::uint8_t>(ch + i / 2);
          image[i + 1] = color;
        }
        con.LoadTextImage(image);
        return;
      }
      case 30:
        con.PlayMusic(in_.ConsumeRandomLengthString(40));
        return;
      case 31:
        con.Tone(AnyDouble(in_), AnyDouble(in_));
        return;
      case 32:
        con.Present();
        return;
      default:
        // Ready-made strings, since the random text of case 30 seldom forms a long run of valid
        // music.
        con.PlayMusic(in_.PickValueInArray({"mb t180 o2p2p8l8gggl2e-p24p8l8fffl2d", "o0l3a",
                                            "mbl02n00n00l12", "MF", "O2L16BO3DCO2BBAAG#A2"}));
        return;
    }
  }

  FuzzedDataProvider& in_;
  fuzz::Machine m_;
  // Kept for the whole run, so each clock tick starts from what the ticks before it left.
  rules::GameState game_;
  int handler_runs_ = 0;
};

}  // namespace

// Every input gets a new machine and game, so a failing input can be replayed by itself.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  Run(in).All();
  return 0;
}
