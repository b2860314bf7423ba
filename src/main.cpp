// tarvo: the number-guessing game Tarvolenquistramonde on the terminal or in a window.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/fatal_error.h"
#include "flow/game.h"
#include "hosts/audio/output.h"
#include "hosts/audio/sound_options.h"
#include "hosts/terminal/terminal_host.h"
#include "hosts/terminal/terminal_options.h"
#include "hosts/window/screenshot.h"
#include "hosts/window/window_host.h"
#include "hosts/window/window_options.h"
#include "rules/game_state.h"

namespace {

constexpr const char* kUsage =
    "Usage: tarvo [--help] [--version] [--window] [--scale=MODE] [--screenshot FILE]\n"
    "             [--mute] [--wav FILE]\n"
    "\n"
    "Tarvolenquistramonde v(1.0): find the computer's four different digits.\n"
    "After each guess, \"+n\" counts the digits in their place and \"-n\" the digits\n"
    "that stand elsewhere in the secret; \"0\" means none of them.\n"
    "\n"
    "Keys on the board: F1 Help, F2 Pause, F3 Snitch the number, F4 Reset, Esc Quit.\n"
    "The game needs a terminal of at least 80 x 25, or a window with --window.\n"
    "\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n";

// What the command line asked for; nullopt after an answer (help, version, an error).
std::optional<int> ParseArguments(int argc, char** argv, console::audio::SoundOptions& sound,
                                  console::window::WindowOptions& window,
                                  console::TerminalOptions& terminal) {
  for (int i = 1; i < argc; ++i) {
    if (const auto taken = console::TakeTerminalOption(argc, argv, i, terminal)) {
      if (taken->empty()) continue;
      std::fprintf(stderr, "tarvo: %s\nTry 'tarvo --help'.\n", taken->c_str());
      return 2;
    }
    if (const auto taken = console::window::TakeWindowOption(argc, argv, i, window)) {
      if (taken->empty()) continue;
      std::fprintf(stderr, "tarvo: %s\nTry 'tarvo --help'.\n", taken->c_str());
      return 2;
    }
    if (const auto taken = console::audio::TakeSoundOption(argc, argv, i, sound)) {
      if (taken->empty()) continue;
      std::fprintf(stderr, "tarvo: %s\nTry 'tarvo --help'.\n", taken->c_str());
      return 2;
    }
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      std::fputs(console::window::kWindowUsage, stdout);
      std::fputs(console::audio::kSoundUsage, stdout);
      std::fputs(console::kTerminalUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("tarvo %s\n", TARVO_VERSION);
      return 0;
    }
    std::fprintf(stderr, "tarvo: unknown argument '%s'\nTry 'tarvo --help'.\n", arg.c_str());
    return 2;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  console::audio::SoundOptions sound_options;
  console::window::WindowOptions window_options;
  console::TerminalOptions terminal_options;
  if (const auto answered =
          ParseArguments(argc, argv, sound_options, window_options, terminal_options)) {
    return *answered;
  }

  std::string fatal;
  std::string sound_words;       // "sound is off", a failed recording: read after the game
  std::string screenshot_words;  // a screenshot that could not be written
  int signal_number = 0;
  try {
    std::unique_ptr<console::TerminalHost> terminal;
    std::unique_ptr<console::WindowHost> window;
    if (window_options.window) {
      window = std::make_unique<console::WindowHost>(window_options.scale);
    } else {
      terminal = std::make_unique<console::TerminalHost>(terminal_options);
    }
    console::Console con(window ? static_cast<console::Host&>(*window) : *terminal);
    const auto sound = console::audio::OpenOutput(sound_options, con.Speaker());
    rules::GameState game;
    try {
      flow::RunGame(con, game);
      con.Shutdown();
    } catch (const console::EndRequest& end) {
      signal_number = end.Signal();
      con.Shutdown();
    } catch (const console::FatalError& error) {
      fatal = error.what();
      if (terminal) terminal->SkipFinalScreen();
      con.Shutdown();
    }
    if (!window_options.screenshot.empty()) {
      screenshot_words = console::window::WriteScreenshot(con, window_options.screenshot);
    }
    sound_words = sound->Close();
  } catch (const console::FatalError& error) {
    // The host could not start, or failed while giving the terminal back.
    fatal = error.what();
  }
  // The terminal is restored by now.
  for (std::size_t from = 0; from < sound_words.size();) {
    const std::size_t end = std::min(sound_words.find('\n', from), sound_words.size());
    std::fprintf(stderr, "tarvo: %s\n", sound_words.substr(from, end - from).c_str());
    from = end + 1;
  }
  if (!screenshot_words.empty()) std::fprintf(stderr, "tarvo: %s\n", screenshot_words.c_str());
  if (!fatal.empty()) {
    std::fprintf(stderr, "tarvo: %s\n", fatal.c_str());
    return 1;
  }
  return signal_number != 0 ? 128 + signal_number : 0;
}
