// SPDX-License-Identifier: MIT
#include "hosts/terminal/terminal_capabilities.h"

#include <algorithm>
#include <cstdlib>

namespace console {
namespace {

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// The 24-bit color set to be read back: the PC's brown.
constexpr std::string_view kProbeColor = "\x1b[38;2;170;85;0m";
constexpr std::string_view kProbeColorRead[] = {";38;2;170;85;0;", ";38;2;;170;85;0;"};

// A DCS string for screen to pass on to the terminal it runs in.
std::string ThroughScreen(std::string_view bytes) {
  return "\x1bP" + std::string(bytes) + "\x1b\\";
}

// XTGETTCAP's answer "1+r" name [= value]: the capability named (in hex) is there.
bool NamesCapability(std::string_view text, std::string_view hex_name) {
  if (!StartsWith(text, "1+r")) return false;
  text.remove_prefix(3);
  const std::size_t end = text.find('=');
  return text.substr(0, end) == hex_name;
}

// DECRQSS's answer "1$r" SGR "m": the attributes read back include the probe color, in any of
// its forms (semicolons, or colons with or without the empty color space).
bool ReadsBackProbeColor(std::string_view text) {
  if (!StartsWith(text, "1$r") || text.empty() || text.back() != 'm') return false;
  std::string attributes = ";" + std::string(text.substr(3, text.size() - 4)) + ";";
  std::replace(attributes.begin(), attributes.end(), ':', ';');
  return std::any_of(
      std::begin(kProbeColorRead), std::end(kProbeColorRead),
      [&attributes](std::string_view form) { return attributes.find(form) != std::string::npos; });
}

// Terminals that take 24-bit colors and answer no question about them.
bool DrawsDirectColors(std::string_view term) {
  return term == "st" || StartsWith(term, "st-") || StartsWith(term, "mlterm");
}

}  // namespace

Multiplexer MultiplexerOf(std::string_view term) {
  if (StartsWith(term, "screen")) return Multiplexer::kScreen;
  if (StartsWith(term, "tmux")) return Multiplexer::kTmux;
  return Multiplexer::kNone;
}

TerminalFacts TerminalFacts::FromEnvironment(const Lookup& environment) {
  const auto value = [&environment](const char* name) {
    return environment(name).value_or(std::string());
  };
  const auto set = [&environment](const char* name) { return environment(name).has_value(); };
  TerminalFacts facts;
  facts.term = value("TERM");
  facts.colorterm = value("COLORTERM");
  facts.no_color = !value("NO_COLOR").empty();
  facts.xterm_version = set("XTERM_VERSION");
  facts.vte_version = set("VTE_VERSION");
  facts.vte = std::atoi(value("VTE_VERSION").c_str());
  facts.konsole_version = set("KONSOLE_VERSION");
  facts.kitty_window = set("KITTY_WINDOW_ID");
  facts.wezterm = set("WEZTERM_EXECUTABLE");
  facts.graphics = value("TARVO_GRAPHICS");
  return facts;
}

ColorFacts ColorFactsOf(const TerminalFacts& facts) {
  ColorFacts colors;
  colors.terminfo_colors = facts.terminfo_colors;
  colors.terminfo_rgb = facts.terminfo_rgb;
  colors.term = facts.term;
  colors.colorterm = facts.colorterm;
  colors.no_color = facts.no_color;
  if (MultiplexerOf(facts.term) == Multiplexer::kNone) {
    colors.xterm_version = facts.xterm_version;
    colors.vte_version = facts.vte_version;
    colors.vte = facts.vte;
    colors.konsole_version = facts.konsole_version;
  }
  return colors;
}

void TerminalAnswers::Take(const TerminalReply& reply) {
  const auto& n = reply.numbers;
  switch (reply.kind) {
    case TerminalReply::Kind::kPrimaryAttributes:
      attributes = true;
      for (std::size_t i = 1; i < n.size(); ++i) sixel = sixel || n[i] == 4;
      break;
    case TerminalReply::Kind::kKittyGraphics:
      kitty_graphics = kitty_graphics || reply.text.find(";OK") != std::string::npos;
      break;
    case TerminalReply::Kind::kKittyKeyboard:
      kitty_keyboard = true;
      break;
    case TerminalReply::Kind::kMode:
      if (n.size() >= 2 && n[0] == 1036) meta_mode = n[1];
      break;
    case TerminalReply::Kind::kCellPixels:
      if (n.size() >= 3 && n[1] > 0 && n[2] > 0) {
        cell_height = n[1];
        cell_width = n[2];
      }
      break;
    case TerminalReply::Kind::kWindowPixels:
      if (n.size() >= 3 && n[1] > 0 && n[2] > 0) {
        area_height = n[1];
        area_width = n[2];
      }
      break;
    case TerminalReply::Kind::kGraphicsAttribute:
      // The sixel geometry: 2 ; status 0 ; width ; height.
      if (n.size() >= 4 && n[0] == 2 && n[1] == 0) {
        sixel_width = n[2];
        sixel_height = n[3];
      }
      break;
    case TerminalReply::Kind::kDeviceControl:
      rgb_capability = rgb_capability || NamesCapability(reply.text, "524742") ||
                       NamesCapability(reply.text, "5463");
      direct_color_read_back = direct_color_read_back || ReadsBackProbeColor(reply.text);
      break;
  }
}

std::string StartQuestions(const TerminalFacts& facts) {
  const std::string attributes = "\x1b[c";
  switch (MultiplexerOf(facts.term)) {
    case Multiplexer::kScreen:
      // The Meta mode is xterm's: asked only of an xterm outside, and the attributes with it,
      // so that its answer arrives before the end of the answers.
      return facts.xterm_version ? ThroughScreen("\x1b[?1036$p" + attributes) : attributes;
    case Multiplexer::kTmux:
      return attributes;
    case Multiplexer::kNone:
      break;
  }
  // The Linux console shows the strings it does not know as text.
  if (StartsWith(facts.term, "linux")) return attributes;
  std::string questions;
  questions += "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";       // kitty graphics
  questions += "\x1b[?u";                                          // kitty keyboard flags
  questions += "\x1b[?1036$p";                                     // xterm's Meta mode
  questions += "\x1b[?2;1;0S";                                     // the largest sixel image
  questions += "\x1b[16t\x1b[14t";                                 // the cell's, the area's pixels
  questions += "\x1bP+q524742\x1b\\\x1bP+q5463\x1b\\";             // XTGETTCAP RGB, Tc
  questions += std::string(kProbeColor) + "\x1bP$qm\x1b\\\x1b[m";  // a color read back
  return questions + attributes;
}

ColorDepth ChooseDepth(const TerminalFacts& facts, const TerminalAnswers& answers) {
  const ColorDepth depth = ChooseColorDepth(ColorFactsOf(facts));
  if (depth == ColorDepth::kNone || MultiplexerOf(facts.term) != Multiplexer::kNone) return depth;
  if (answers.rgb_capability || answers.direct_color_read_back || DrawsDirectColors(facts.term)) {
    return ColorDepth::kDirect;
  }
  return depth;
}

GraphicsMode ChooseGraphicsMode(const std::string& option, const TerminalFacts& facts,
                                const TerminalAnswers& answers, ColorDepth depth,
                                bool cell_size_known) {
  if (!cell_size_known) return GraphicsMode::kSymbols;
  const std::string& wanted = option == "auto" && !facts.graphics.empty() ? facts.graphics : option;
  if (wanted == "kitty") return GraphicsMode::kKitty;
  if (wanted == "sixel") return GraphicsMode::kSixel;
  if (wanted == "symbols" || depth == ColorDepth::kNone ||
      MultiplexerOf(facts.term) != Multiplexer::kNone) {
    return GraphicsMode::kSymbols;
  }
  if (answers.kitty_graphics) return GraphicsMode::kKitty;
  if (answers.sixel) return GraphicsMode::kSixel;
  return GraphicsMode::kSymbols;
}

SymbolSet ChooseSymbols(const TerminalFacts& facts) {
  if (!facts.utf8) return SymbolSet::kAscii;
  if (StartsWith(facts.term, "xterm-kitty") || StartsWith(facts.term, "foot") ||
      facts.kitty_window || facts.wezterm || (facts.vte_version && facts.vte >= 6200)) {
    return SymbolSet::kSextants;
  }
  return SymbolSet::kBlocks;
}

std::vector<KeyboardMode> ChooseKeyboardModes(const TerminalFacts& facts,
                                              const TerminalAnswers& answers) {
  std::vector<KeyboardMode> modes;
  const Multiplexer multiplexer = MultiplexerOf(facts.term);
  if (answers.kitty_keyboard && multiplexer == Multiplexer::kNone) {
    modes.emplace_back("\x1b[>1u", "\x1b[<u");
  }
  if (answers.meta_mode == 2) {
    const std::string on = "\x1b[?1036h", off = "\x1b[?1036l";
    if (multiplexer == Multiplexer::kNone) modes.emplace_back(on, off);
    if (multiplexer == Multiplexer::kScreen)
      modes.emplace_back(ThroughScreen(on), ThroughScreen(off));
  }
  return modes;
}

}  // namespace console
