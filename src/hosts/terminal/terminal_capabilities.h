// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hosts/terminal/color_map.h"
#include "hosts/terminal/input_decoder.h"
#include "hosts/terminal/pixel_view.h"
#include "hosts/terminal/symbol_view.h"

namespace console {

// The program between the game and the terminal, as TERM names it: the game talks to what
// TERM says, so a screen or tmux TERM means the game's bytes go to the multiplexer, whatever
// terminal the environment it inherited speaks of.
enum class Multiplexer {
  kNone,
  kScreen,  // TERM screen*: passes a DCS string's content on to the terminal it runs in
  kTmux,    // TERM tmux*: passes nothing on unless its passthrough is allowed
};
Multiplexer MultiplexerOf(std::string_view term);

// What is known of the terminal before it is asked anything: its description and the
// environment.
struct TerminalFacts {
  std::string term;       // TERM
  std::string colorterm;  // COLORTERM
  bool no_color = false;  // NO_COLOR is set and not empty
  bool xterm_version = false, vte_version = false, konsole_version = false;  // set
  int vte = 0;                // VTE_VERSION's number (e.g. 6800 for 0.68)
  bool kitty_window = false;  // KITTY_WINDOW_ID is set
  bool wezterm = false;       // WEZTERM_EXECUTABLE is set
  std::string graphics;       // TARVO_GRAPHICS: the graphics mode wanted, when not on the line
  int terminfo_colors = 0;    // the description's colors (0: none)
  bool terminfo_rgb = false;  // the description's RGB or Tc flag
  bool utf8 = true;           // the locale's character set is UTF-8

  using Lookup = std::function<std::optional<std::string>(const std::string&)>;
  // The environment's part read through `environment` (the host's accessor); the
  // description's part is left for the caller.
  static TerminalFacts FromEnvironment(const Lookup& environment);
};

// The facts the color depth is judged from, with the terminal named by TERM alone believed:
// under a multiplexer the inherited XTERM_VERSION, VTE_VERSION and KONSOLE_VERSION speak of
// the terminal outside it, not of the one the game talks to.
ColorFacts ColorFactsOf(const TerminalFacts& facts);

// What the terminal answered to the questions of StartQuestions.
struct TerminalAnswers {
  bool attributes = false;  // the device attributes arrived: every terminal answers them last
  bool sixel = false;       // they name sixels (4)
  bool kitty_graphics = false, kitty_keyboard = false;
  int meta_mode = 0;  // xterm's "Meta sends Esc" (1036): 1 set, 2 reset, 0 not known
  int sixel_width = 0, sixel_height = 0;  // the largest sixel image (0: not known)
  int cell_width = 0, cell_height = 0;    // one cell in pixels (0: not known)
  int area_width = 0, area_height = 0;    // the text area in pixels (0: not known)
  bool rgb_capability = false;            // XTGETTCAP named RGB or Tc as present
  bool direct_color_read_back = false;    // the 24-bit color set was read back as set

  void Take(const TerminalReply& reply);
};

// The questions the game asks at the start, in one string: only those the terminal named by
// TERM takes without a trace (no title, no visible character, no key). A terminal of its own
// is asked for the kitty graphics and keyboard protocols, xterm's Meta mode, the largest sixel
// image, the cell's and the text area's pixels, whether it has 24-bit colors (XTGETTCAP RGB
// and Tc, and a color set and read back with DECRQSS); screen, which passes a DCS string on,
// only for the Meta mode of the terminal it runs in; tmux and the Linux console only what
// every terminal takes. The device attributes come last, as the end of the answers.
std::string StartQuestions(const TerminalFacts& facts);

// How many colors the game draws with: ChooseColorDepth of ColorFactsOf, and 24-bit colors
// where a terminal of its own said it has them.
ColorDepth ChooseDepth(const TerminalFacts& facts, const TerminalAnswers& answers);

// How the graphics screen is shown: the mode the command line (`option`: auto, kitty, sixel,
// symbols) or else TARVO_GRAPHICS names, and for auto the pixels the terminal answered to
// (kitty before sixel), never under a multiplexer or without colors; symbols wherever the
// cell's size in pixels is not known.
GraphicsMode ChooseGraphicsMode(const std::string& option, const TerminalFacts& facts,
                                const TerminalAnswers& answers, ColorDepth depth,
                                bool cell_size_known);

// The symbols the graphics screen is drawn with in cells: the sextants only where the terminal
// draws them itself (kitty, foot, WezTerm and VTE from 0.62), blocks elsewhere, ASCII without
// UTF-8.
SymbolSet ChooseSymbols(const TerminalFacts& facts);

// A keyboard mode: the string that turns it on at the start and the one that turns it off.
using KeyboardMode = std::pair<std::string, std::string>;

// The keyboard modes that make Alt and the keys arrive as the PC's: the kitty keyboard
// protocol where it answered; xterm's "Meta sends Esc" where it was off, through screen to
// the terminal it runs in.
std::vector<KeyboardMode> ChooseKeyboardModes(const TerminalFacts& facts,
                                              const TerminalAnswers& answers);

}  // namespace console
