// SPDX-License-Identifier: MIT
#include "hosts/terminal/terminal_capabilities.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace console {
namespace {

using Environment = std::map<std::string, std::string>;

// A terminal as it was met: Debian 12's package run under Xvfb at 80 x 25, the environment it
// gave the game, its description's colors, and the bytes it answered to the start-up questions.
struct RecordedTerminal {
  const char* name;
  Environment environment;
  int terminfo_colors;
  bool terminfo_rgb;
  std::string answer;
};

const std::vector<RecordedTerminal>& Recorded() {
  static const std::vector<RecordedTerminal> terminals = {
      {"xterm",
       {{"TERM", "xterm"}, {"XTERM_VERSION", "XTerm(379)"}},
       8,
       false,
       "\x1b[?1036;2$y\x1b[?2;3S\x1bP1$r0;38:2::170:85:0m\x1b\\"
       "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c"},
      {"xterm -ti vt340",
       {{"TERM", "xterm"}, {"XTERM_VERSION", "XTerm(379)"}},
       8,
       false,
       "\x1b[?1036;2$y\x1b[?2;0;480;325S\x1bP1$r0;38:2::170:85:0m\x1b\\"
       "\x1b[?63;1;2;4;6;9;15;16;22;28c"},
      {"xterm -tn xterm-256color",
       {{"TERM", "xterm-256color"}, {"XTERM_VERSION", "XTerm(379)"}},
       256,
       false,
       "\x1b[?1036;2$y\x1b[?2;3S\x1bP1$r0;38:2::170:85:0m\x1b\\"
       "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c"},
      {"mlterm",
       {{"TERM", "mlterm"}},
       8,
       false,
       "\x1b[?1036;2$y\x1b[?1;3;0S\x1b[6;19;10t\x1b[4;475;800t\x1bP0+r\x1b\\\x1bP0+r\x1b\\"
       "\x1bP1$r0m\x1b\\\x1b[?63;1;2;3;4;6;7;15;18;22;29c"},
      {"kitty",
       {{"TERM", "xterm-kitty"}, {"COLORTERM", "truecolor"}, {"KITTY_WINDOW_ID", "1"}},
       256,
       true,
       "\x1b_Gi=31;OK\x1b\\\x1b[?0u\x1b[?1036;0$y\x1b[6;18;9t\x1b[4;396;639t"
       "\x1bP0+r524742\x1b\\\x1bP0+r5463\x1b\\\x1bP1$r38:2:170:85:0m\x1b\\\x1b[?62;c"},
      {"alacritty",
       {{"TERM", "alacritty"}, {"COLORTERM", "truecolor"}},
       256,
       false,
       "\x1b[4;594;792t\x1b[?6c"},
      {"stterm", {{"TERM", "st-256color"}}, 256, false, "\x1b[?6c"},
      {"rxvt-unicode",
       {{"TERM", "rxvt-unicode-256color"}, {"COLORTERM", "rxvt-xpm"}},
       256,
       false,
       "\x1b[?1036;0$y\x1b[4;329;496t\x1b[?1;2c"},
      {"xfce4-terminal",
       {{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}, {"VTE_VERSION", "7006"}},
       256,
       false,
       "\x1b[?1036;1$y\x1b[?2;1S\x1b[4;456;800t\x1bP0$r\x1b\\\x1b[?65;1;9c"},
      {"lxterminal",
       {{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}, {"VTE_VERSION", "7006"}},
       256,
       false,
       "\x1b[?1036;1$y\x1b[?2;1S\x1b[4;408;640t\x1bP0$r\x1b\\\x1b[?65;1;9c"},
      {"gnome-terminal",
       {{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}, {"VTE_VERSION", "7006"}},
       256,
       false,
       "\x1b[?1036;1$y\x1b[?2;1S\x1b[4;432;720t\x1bP0$r\x1b\\\x1b[?65;1;9c"},
      {"konsole",
       {{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}, {"KONSOLE_VERSION", "221203"}},
       256,
       false,
       "\x1b_Gi=31;OK\x1b\\\x1b[?2;0;16384;16384S\x1b[6;17;8t\x1b[4;476;880t\x1b[?62;1;4c"},
      // The multiplexers inside Debian's xterm, which left XTERM_VERSION in the environment.
      {"screen in xterm",
       {{"TERM", "screen"}, {"XTERM_VERSION", "XTerm(379)"}, {"STY", "5876.pts-0.vm"}},
       8,
       false,
       "\x1b[?1036;2$y\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c"},
      {"tmux in xterm",
       {{"TERM", "tmux-256color"},
        {"XTERM_VERSION", "XTerm(379)"},
        {"TMUX", "/tmp/tmux-0/default,30636,0"}},
       256,
       false,
       "\x1b[?1;2c"},
  };
  return terminals;
}

const RecordedTerminal& Terminal(const std::string& name) {
  for (const RecordedTerminal& terminal : Recorded()) {
    if (terminal.name == name) return terminal;
  }
  throw std::invalid_argument("no recorded terminal " + name);
}

TerminalFacts FactsOf(const RecordedTerminal& terminal) {
  TerminalFacts facts = TerminalFacts::FromEnvironment(
      [&terminal](const std::string& name) -> std::optional<std::string> {
        const auto found = terminal.environment.find(name);
        if (found == terminal.environment.end()) return std::nullopt;
        return found->second;
      });
  facts.terminfo_colors = terminal.terminfo_colors;
  facts.terminfo_rgb = terminal.terminfo_rgb;
  return facts;
}

// The answer decoded as the host decodes it: every reply taken, no key left over.
TerminalAnswers AnswersOf(const RecordedTerminal& terminal) {
  InputDecoder decoder;
  decoder.Feed(terminal.answer, Nanos(0));
  std::vector<InputEvent> events;
  decoder.Take(InputDecoder::kStringWait, events);
  TerminalAnswers answers;
  for (const InputEvent& event : events) {
    const auto* reply = std::get_if<TerminalReply>(&event);
    EXPECT_NE(reply, nullptr) << terminal.name << ": an answer became a key";
    if (reply != nullptr) answers.Take(*reply);
  }
  return answers;
}

TEST(TerminalCapabilities, EveryRecordedTerminalAnswersWithinTheAttributes) {
  for (const RecordedTerminal& terminal : Recorded()) {
    EXPECT_TRUE(AnswersOf(terminal).attributes) << terminal.name;
  }
}

// The PC's own colors wherever the terminal draws them: where it says so (COLORTERM, its
// description's RGB flag, VTE and Konsole), where it reads a 24-bit color back (xterm), and
// where it takes them without telling (st, mlterm); the 256-color palette where it has no
// more (rxvt-unicode); behind a multiplexer, what the multiplexer's own TERM offers.
TEST(TerminalCapabilities, ColorDepthOfEachTerminal) {
  const std::pair<const char*, ColorDepth> cases[] = {
      {"xterm", ColorDepth::kDirect},
      {"xterm -ti vt340", ColorDepth::kDirect},
      {"xterm -tn xterm-256color", ColorDepth::kDirect},
      {"mlterm", ColorDepth::kDirect},
      {"kitty", ColorDepth::kDirect},
      {"alacritty", ColorDepth::kDirect},
      {"stterm", ColorDepth::kDirect},
      {"rxvt-unicode", ColorDepth::kCube},
      {"xfce4-terminal", ColorDepth::kDirect},
      {"lxterminal", ColorDepth::kDirect},
      {"gnome-terminal", ColorDepth::kDirect},
      {"konsole", ColorDepth::kDirect},
      {"screen in xterm", ColorDepth::kEight},
      {"tmux in xterm", ColorDepth::kCube},
  };
  for (const auto& [name, depth] : cases) {
    const RecordedTerminal& terminal = Terminal(name);
    EXPECT_EQ(ChooseDepth(FactsOf(terminal), AnswersOf(terminal)), depth) << name;
  }
}

TEST(TerminalCapabilities, GraphicsModeOfEachTerminal) {
  const std::pair<const char*, GraphicsMode> cases[] = {
      {"xterm", GraphicsMode::kSymbols},         {"xterm -ti vt340", GraphicsMode::kSixel},
      {"mlterm", GraphicsMode::kSixel},          {"kitty", GraphicsMode::kKitty},
      {"alacritty", GraphicsMode::kSymbols},     {"stterm", GraphicsMode::kSymbols},
      {"rxvt-unicode", GraphicsMode::kSymbols},  {"xfce4-terminal", GraphicsMode::kSymbols},
      {"konsole", GraphicsMode::kKitty},         {"screen in xterm", GraphicsMode::kSymbols},
      {"tmux in xterm", GraphicsMode::kSymbols},
  };
  for (const auto& [name, mode] : cases) {
    const RecordedTerminal& terminal = Terminal(name);
    const TerminalFacts facts = FactsOf(terminal);
    const TerminalAnswers answers = AnswersOf(terminal);
    EXPECT_EQ(ChooseGraphicsMode("auto", facts, answers, ChooseDepth(facts, answers), true), mode)
        << name;
  }
}

TEST(TerminalCapabilities, GraphicsModeAskedForOrImpossible) {
  const RecordedTerminal& kitty = Terminal("kitty");
  const TerminalFacts facts = FactsOf(kitty);
  const TerminalAnswers answers = AnswersOf(kitty);
  TerminalFacts from_environment = facts;
  from_environment.graphics = "sixel";
  struct Case {
    std::string option;
    const TerminalFacts& facts;
    ColorDepth depth;
    bool cell_size_known;
    GraphicsMode mode;
  };
  const Case cases[] = {
      {"symbols", facts, ColorDepth::kDirect, true, GraphicsMode::kSymbols},
      {"sixel", facts, ColorDepth::kDirect, true, GraphicsMode::kSixel},
      {"auto", from_environment, ColorDepth::kDirect, true, GraphicsMode::kSixel},
      {"kitty", from_environment, ColorDepth::kDirect, true, GraphicsMode::kKitty},
      {"auto", facts, ColorDepth::kNone, true, GraphicsMode::kSymbols},
      {"kitty", facts, ColorDepth::kDirect, false, GraphicsMode::kSymbols},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseGraphicsMode(c.option, c.facts, answers, c.depth, c.cell_size_known), c.mode)
        << c.option << " " << c.facts.graphics;
  }
}

TEST(TerminalCapabilities, CellSizeFromTheAnswers) {
  const TerminalAnswers mlterm = AnswersOf(Terminal("mlterm"));
  EXPECT_EQ(mlterm.cell_width, 10);
  EXPECT_EQ(mlterm.cell_height, 19);
  const TerminalAnswers alacritty = AnswersOf(Terminal("alacritty"));
  EXPECT_EQ(alacritty.cell_width, 0);
  EXPECT_EQ(alacritty.area_width, 792);
  EXPECT_EQ(alacritty.area_height, 594);
  const TerminalAnswers vt340 = AnswersOf(Terminal("xterm -ti vt340"));
  EXPECT_EQ(vt340.sixel_width, 480);
  EXPECT_EQ(vt340.sixel_height, 325);
}

// Alt arrives as Esc and the key: xterm's "Meta sends Esc" is turned on where it was off,
// through screen to the xterm it runs in; the kitty keyboard protocol where it answered.
TEST(TerminalCapabilities, KeyboardModesOfEachTerminal) {
  const std::vector<KeyboardMode> none;
  const std::vector<KeyboardMode> meta = {{"\x1b[?1036h", "\x1b[?1036l"}};
  const std::vector<KeyboardMode> meta_through_screen = {
      {"\x1bP\x1b[?1036h\x1b\\", "\x1bP\x1b[?1036l\x1b\\"}};
  const std::vector<KeyboardMode> kitty = {{"\x1b[>1u", "\x1b[<u"}};
  const std::pair<const char*, const std::vector<KeyboardMode>&> cases[] = {
      {"xterm", meta},         {"mlterm", meta},
      {"kitty", kitty},        {"alacritty", none},
      {"rxvt-unicode", none},  {"xfce4-terminal", none},
      {"konsole", none},       {"screen in xterm", meta_through_screen},
      {"tmux in xterm", none},
  };
  for (const auto& [name, modes] : cases) {
    const RecordedTerminal& terminal = Terminal(name);
    EXPECT_EQ(ChooseKeyboardModes(FactsOf(terminal), AnswersOf(terminal)), modes) << name;
  }
}

// Nothing asked may become a title or a visible character: no APC string (which screen and
// tmux take as a title) and no DCS string for the multiplexers and the Linux console, and
// screen's only DCS string holds nothing but questions for the xterm outside.
TEST(TerminalCapabilities, QuestionsEachTerminalTakesWithoutATrace) {
  struct Case {
    Environment environment;
    std::string questions;
  };
  const Case cases[] = {
      {{{"TERM", "screen"}, {"XTERM_VERSION", "XTerm(379)"}}, "\x1bP\x1b[?1036$p\x1b[c\x1b\\"},
      {{{"TERM", "screen.xterm-256color"}}, "\x1b[c"},
      {{{"TERM", "tmux-256color"}, {"XTERM_VERSION", "XTerm(379)"}}, "\x1b[c"},
      {{{"TERM", "screen-256color"}, {"TMUX", "/tmp/tmux-0/default,1,0"}}, "\x1b[c"},
      {{{"TERM", "linux"}}, "\x1b[c"},
  };
  for (const Case& c : cases) {
    const RecordedTerminal terminal{"", c.environment, 8, false, ""};
    EXPECT_EQ(StartQuestions(FactsOf(terminal)), c.questions) << c.environment.at("TERM");
  }
}

TEST(TerminalCapabilities, ATerminalOfItsOwnIsAskedEverythingAttributesLast) {
  const std::string questions = StartQuestions(FactsOf(Terminal("xterm")));
  for (const char* question :
       {"\x1b_Gi=31,", "\x1b[?u", "\x1b[?1036$p", "\x1b[?2;1;0S", "\x1b[16t", "\x1b[14t",
        "\x1bP+q524742\x1b\\", "\x1bP+q5463\x1b\\", "\x1b[38;2;170;85;0m\x1bP$qm\x1b\\\x1b[m"}) {
    EXPECT_NE(questions.find(question), std::string::npos) << testing::PrintToString(question);
  }
  EXPECT_EQ(questions.substr(questions.size() - 3), "\x1b[c");
}

// A 24-bit color is believed only as the terminal reads it back, in any of its forms; a
// terminal that maps it to its palette does not read it back.
TEST(TerminalCapabilities, ColorReadBackAndCapabilityAnswers) {
  struct Case {
    const char* text;
    bool rgb, read_back;
  };
  const Case cases[] = {
      {"1$r0;38:2::170:85:0m", false, true},
      {"1$r38:2:170:85:0m", false, true},
      {"1$r0;38;2;170;85;0m", false, true},
      {"1$r0;38;5;130m", false, false},
      {"1$r0m", false, false},
      {"0$r", false, false},
      {"1+r524742", true, false},
      {"1+r5463", true, false},
      {"0+r524742", false, false},
      {"1+r636F6C6F7273=323536", false, false},
  };
  for (const Case& c : cases) {
    TerminalAnswers answers;
    answers.Take(TerminalReply{TerminalReply::Kind::kDeviceControl, {}, c.text});
    EXPECT_EQ(answers.rgb_capability, c.rgb) << c.text;
    EXPECT_EQ(answers.direct_color_read_back, c.read_back) << c.text;
  }
}

// Under a multiplexer the terminal outside is not the one the game talks to: its 24-bit
// answers (screen passes questions on) and its environment are not believed; COLORTERM and
// the description's RGB flag are.
TEST(TerminalCapabilities, AMultiplexerIsJudgedByItsOwnTerm) {
  TerminalAnswers read_back;
  read_back.direct_color_read_back = true;
  struct Case {
    Environment environment;
    bool terminfo_rgb;
    ColorDepth depth;
  };
  const Case cases[] = {
      {{{"TERM", "screen"}, {"VTE_VERSION", "7006"}}, false, ColorDepth::kEight},
      {{{"TERM", "screen"}, {"KONSOLE_VERSION", "221203"}}, false, ColorDepth::kEight},
      {{{"TERM", "tmux-256color"}, {"COLORTERM", "truecolor"}}, false, ColorDepth::kDirect},
      {{{"TERM", "tmux-direct"}}, true, ColorDepth::kDirect},
      {{{"TERM", "screen"}, {"NO_COLOR", "1"}}, false, ColorDepth::kNone},
  };
  for (const Case& c : cases) {
    const RecordedTerminal terminal{"", c.environment, 8, c.terminfo_rgb, ""};
    EXPECT_EQ(ChooseDepth(FactsOf(terminal), read_back), c.depth) << c.environment.at("TERM");
  }
}

TEST(TerminalCapabilities, SymbolsOfEachTerminal) {
  const std::pair<const char*, SymbolSet> cases[] = {
      {"xterm", SymbolSet::kBlocks},
      {"kitty", SymbolSet::kSextants},
      {"xfce4-terminal", SymbolSet::kSextants},
      {"konsole", SymbolSet::kBlocks},
      {"stterm", SymbolSet::kBlocks},
  };
  for (const auto& [name, symbols] : cases) {
    EXPECT_EQ(ChooseSymbols(FactsOf(Terminal(name))), symbols) << name;
  }
  TerminalFacts no_utf8 = FactsOf(Terminal("kitty"));
  no_utf8.utf8 = false;
  EXPECT_EQ(ChooseSymbols(no_utf8), SymbolSet::kAscii);
}

}  // namespace
}  // namespace console
