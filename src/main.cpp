// tarvo: the number-guessing game Tarvolenquistramonde on the terminal.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/fatal_error.h"
#include "console/hosts/terminal/terminal_host.h"
#include "flow/game.h"
#include "rules/game_state.h"

namespace {

constexpr const char* kUsage =
    "Usage: tarvo [--help] [--version]\n"
    "\n"
    "Tarvolenquistramonde v(1.0): find the computer's four different digits.\n"
    "After each guess, \"+n\" counts the digits in their place and \"-n\" the digits\n"
    "that stand elsewhere in the secret; \"0\" means none of them.\n"
    "\n"
    "Keys on the board: F1 Help, F2 Pause, F3 Snitch the number, F4 Reset, Esc Quit.\n"
    "The game needs a terminal of at least 80 x 25.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

// What the command line asked for; nullopt after an answer (help, version, an error).
std::optional<int> ParseArguments(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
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
  if (const auto answered = ParseArguments(argc, argv)) return *answered;

  std::string fatal;
  int signal_number = 0;
  try {
    console::TerminalHost host;
    console::Console con(host);
    rules::GameState game;
    try {
      flow::RunGame(con, game);
      con.Shutdown();
    } catch (const console::EndRequest& end) {
      signal_number = end.Signal();
      con.Shutdown();
    } catch (const console::FatalError& error) {
      fatal = error.what();
      host.SkipFinalScreen();
      con.Shutdown();
    }
  } catch (const console::FatalError& error) {
    // The host could not start, or failed while giving the terminal back.
    fatal = error.what();
  }
  // The terminal is restored by now.
  if (!fatal.empty()) {
    std::fprintf(stderr, "tarvo: %s\n", fatal.c_str());
    return 1;
  }
  return signal_number != 0 ? 128 + signal_number : 0;
}
