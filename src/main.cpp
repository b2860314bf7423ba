// tarvo: the number-guessing game Tarvolenquistramonde on the terminal or in a window.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "about.h"
#include "hosts/audio/output.h"
#include "hosts/audio/sound_options.h"
#include "console/console.h"
#include "console/fatal_error.h"
#include "hosts/terminal/terminal_host.h"
#include "hosts/window/screenshot.h"
#include "hosts/window/window_host.h"
#include "hosts/window/window_options.h"
#include "flow/game.h"
#include "rules/game_state.h"

namespace {

constexpr const char* kUsage =
    "Usage: tarvo [OPTION]...\n"
    "Tarvolenquistramonde v(1.0): find the computer's four different digits.\n"
    "After each guess, \"+n\" counts the digits in their place and \"-n\" the digits\n"
    "that stand elsewhere in the secret; \"0\" means none of them.\n"
    "\n"
    "Keys on the board: F1 Help, F2 Pause, F3 Snitch the number, F4 Reset, Esc Quit.\n"
    "The game needs a terminal of at least 80 x 25, or a window with --window.\n"
    "\n"
    "  --intro            show the title screen, even if it was shown since the\n"
    "                     machine started\n";

constexpr const char* kUsageEnd =
    "  --help             show this help and exit\n"
    "  --version          show the version and the licence and exit\n";

// What the command line asked for: the options of the hosts and of the game's start.
struct Options {
  console::audio::SoundOptions sound;
  console::window::WindowOptions window;
  flow::StartOptions start;
};

int Refuse(const std::string& message) {
  std::fprintf(stderr, "tarvo: %s\nTry 'tarvo --help'.\n", message.c_str());
  return 2;
}

// Reads the command line into `options`; nullopt to go on and play, else the exit status
// after an answer (help, version) or an error. "--" ends the options; the game takes no
// other arguments.
std::optional<int> ParseArguments(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") {
      if (i + 1 < argc) return Refuse(std::string("unexpected argument '") + argv[i + 1] + "'");
      break;
    }
    if (const auto taken = console::window::TakeWindowOption(argc, argv, i, options.window)) {
      if (taken->empty()) continue;
      return Refuse(*taken);
    }
    if (const auto taken = console::audio::TakeSoundOption(argc, argv, i, options.sound)) {
      if (taken->empty()) continue;
      return Refuse(*taken);
    }
    if (arg == "--intro") {
      options.start.intro_now = true;
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      std::fputs(console::window::kWindowUsage, stdout);
      std::fputs(console::audio::kSoundUsage, stdout);
      std::fputs(kUsageEnd, stdout);
      return 0;
    } else if (arg == "--version") {
      std::printf("tarvo %s\n%s", about::kVersion, about::kCopyrightLines);
      return 0;
    } else if (arg.starts_with("-")) {
      return Refuse("unknown option '" + arg + "'");
    } else {
      return Refuse("unexpected argument '" + arg + "'");
    }
  }
  if (options.window.scale_given && !options.window.window) {
    return Refuse("--scale applies to the window only: add --window");
  }
  return std::nullopt;
}

// Puts the folder of this program first on the PATH, so that the command interpreter finds
// the help viewer kavro that was installed (or built) beside the game, whatever the PATH
// held and wherever the game was installed. Left as it is when the folder is unknown.
void PutOwnFolderFirstOnPath() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::string folder = self.parent_path().string();
  if (error || folder.empty() || folder.find(':') != std::string::npos) return;
  std::string path;
  if (const char* given = std::getenv("PATH"); given != nullptr && given[0] != '\0') {
    path = given;
  } else {
    // The system's default, as the command interpreter would use it.
    path.resize(confstr(_CS_PATH, nullptr, 0));
    confstr(_CS_PATH, path.data(), path.size());
    path.resize(std::strlen(path.c_str()));
  }
  const std::string value = path.empty() ? folder : folder + ":" + path;
  setenv("PATH", value.c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (const auto answered = ParseArguments(argc, argv, options)) return *answered;
  const console::audio::SoundOptions& sound_options = options.sound;
  const console::window::WindowOptions& window_options = options.window;
  PutOwnFolderFirstOnPath();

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
      terminal = std::make_unique<console::TerminalHost>();
    }
    console::Console con(window ? static_cast<console::Host&>(*window) : *terminal);
    const auto sound = console::audio::OpenOutput(sound_options, con.Speaker());
    rules::GameState game;
    try {
      flow::RunGame(con, game, options.start);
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
