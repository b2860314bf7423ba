// SPDX-License-Identifier: MIT
// tarvo: the number-guessing game Tarvolenquistramonde on the terminal or in a window.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "command_line/command_line.h"
#include "console/console.h"
#include "console/fatal_error.h"
#include "flow/game.h"
#include "hosts/audio/output.h"
#include "hosts/audio/wav_recorder.h"
#include "hosts/headless/headless_host.h"
#include "hosts/posix/line_file.h"
#include "hosts/posix/signal_flags.h"
#include "hosts/posix/whole_file.h"
#include "hosts/terminal/terminal_host.h"
#include "hosts/terminal/terminal_options.h"
#include "hosts/window/screenshot.h"
#include "hosts/window/window_host.h"
#include "replay/recording.h"
#include "replay/replay_host.h"
#include "replay/replay_reader.h"
#include "rules/game_state.h"

namespace {

// A recorded game and its replay must wait for the sound alike.
static_assert(hosts::audio::kWakeLead == replay::kWakeLead);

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

// The words as the game tells them after the end, "tarvo: " before each of their lines.
std::string ToldLines(const std::string& words) {
  std::string told;
  for (std::size_t from = 0; from < words.size();) {
    const std::size_t end = std::min(words.find('\n', from), words.size());
    told += "tarvo: " + words.substr(from, end - from) + "\n";
    from = end + 1;
  }
  return told;
}

// The game of a replay file, read whole (never waiting on what is no plain file). Throws
// FatalError with one line naming the file, and the line at fault.
replay::Recording ReadReplayFile(const std::string& path) {
  const std::vector<std::uint8_t> bytes =
      hosts::posix::ReadWholeFile(path, replay::kLargestReplay + 1);
  return replay::ReadRecording(std::string(bytes.begin(), bytes.end()), path);
}

// The program's status, given back to main's caller; where the sound device's thread was left
// inside a call that waits on the sound server, the process ends here instead, without the
// teardown of the libraries that thread is in (everything of the game's own is written and
// closed by now).
int Finish(int status, bool sound_left_running) {
  if (sound_left_running) {
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const command_line::CommandLine line = command_line::ReadCommandLine(argc, argv);
  switch (line.action) {
    case command_line::Action::kHelp:
      return command_line::PrintAnswer(stdout, command_line::UsageText());
    case command_line::Action::kVersion:
      return command_line::PrintAnswer(stdout, command_line::VersionText());
    case command_line::Action::kRefuse:
      std::fprintf(stderr, "tarvo: %s\nTry 'tarvo --help'.\n", line.error.c_str());
      return 2;
    case command_line::Action::kPlay:
      break;
  }
  const command_line::Options& options = line.options;
  PutOwnFolderFirstOnPath();
  // A file grown past the largest size the system allows (RLIMIT_FSIZE) is a failed write
  // that the game reports, as it does a full disk, not a signal that would end it at once
  // with the terminal still taken.
  std::signal(SIGXFSZ, SIG_IGN);

  // The files the player named are opened before the terminal is taken, so that a name
  // that cannot be used is refused while the player can read why.
  std::optional<hosts::window::PendingScreenshot> screenshot;
  std::unique_ptr<hosts::audio::WavRecorder> recorder;
  std::optional<replay::Recording> recording;
  std::optional<hosts::posix::LineFile> record_file;
  try {
    // The replay is read before the recording is opened: the two may name one file.
    if (!options.replay.replay_file.empty()) recording = ReadReplayFile(options.replay.replay_file);
    if (!options.replay.record_file.empty()) record_file.emplace(options.replay.record_file);
    if (!options.window.screenshot.empty()) screenshot.emplace(options.window.screenshot);
    if (!options.sound.wav_file.empty()) {
      recorder = std::make_unique<hosts::audio::WavRecorder>(options.sound.wav_file);
    }
  } catch (const console::FatalError& error) {
    std::fprintf(stderr, "tarvo: %s\n", error.what());
    return 1;
  }

  std::string fatal;
  std::string sound_words;       // "sound is off", a failed recording: read after the game
  std::string screenshot_words;  // a screenshot that could not be written
  std::string record_words;      // a recording of the game that stopped early
  bool recording_failed = false;
  bool sound_left_running = false;
  int signal_number = 0;
  try {
    // A replay with neither a terminal nor a window to show it on runs in no time.
    const bool headless = recording && !options.window.window && isatty(STDIN_FILENO) == 0 &&
                          isatty(STDOUT_FILENO) == 0;
    std::unique_ptr<hosts::terminal::TerminalHost> terminal;
    std::unique_ptr<hosts::window::WindowHost> window;
    std::unique_ptr<hosts::headless::HeadlessHost> no_screen;
    if (headless) {
      no_screen = std::make_unique<hosts::headless::HeadlessHost>();
    } else if (options.window.window) {
      window = std::make_unique<hosts::window::WindowHost>(options.window.scale);
    } else {
      terminal = std::make_unique<hosts::terminal::TerminalHost>(options.terminal);
    }
    console::Host& shown = no_screen ? static_cast<console::Host&>(*no_screen)
                           : window  ? static_cast<console::Host&>(*window)
                                     : *terminal;
    // A recorded or replayed game runs on the game's own clock, in front of the host.
    std::unique_ptr<replay::ReplayHost> replay_host;
    if (recording || record_file) {
      replay::ReplayHost::Settings settings;
      settings.recording = recording ? &*recording : nullptr;
      settings.paced = !headless;
      settings.speed = options.replay.speed;
      settings.run_viewer = options.replay.run_viewer;
      if (record_file) settings.record = [&](std::string_view text) { record_file->Write(text); };
      replay_host = std::make_unique<replay::ReplayHost>(shown, settings, options.start.intro_now);
    }
    console::Console con(replay_host ? *replay_host : shown);
    hosts::audio::SoundOptions sound_options = options.sound;
    // Sound out of the recorded time would not be the game's: none in no time or faster.
    if (headless || (recording && options.replay.speed != 1)) sound_options.mute = true;
    const auto sound = hosts::audio::OpenOutput(sound_options, con.Speaker(), std::move(recorder));
    flow::StartOptions start = options.start;
    if (recording) start.intro_now = recording->intro_now;
    rules::GameState game;
    try {
      flow::RunGame(con, game, start);
      con.Shutdown();
    } catch (const console::EndRequest& end) {
      signal_number = end.Signal();
      con.Shutdown();
    } catch (const console::FatalError& error) {
      fatal = error.what();
      if (terminal) terminal->SkipFinalScreen();
      con.Shutdown();
    } catch (const std::exception& error) {
      // No fault of any kind leaves with the terminal taken: it is told like a fatal error.
      fatal = std::string("unexpected failure: ") + error.what();
      if (terminal) terminal->SkipFinalScreen();
    }
    if (replay_host) {
      replay_host->Finish();
      record_words = replay_host->RecordingTrouble();
    }
    if (screenshot) screenshot->Take(con);
    sound_words = sound->Close();
    recording_failed = sound->RecordingFailed();
    sound_left_running = sound->LeftRunning();
    if (terminal) terminal->WillPrintAfter(ToldLines(sound_words));
  } catch (const console::FatalError& error) {
    // The host could not start, or failed while giving the terminal back.
    fatal = error.what();
  } catch (const std::exception& error) {
    fatal = std::string("unexpected failure: ") + error.what();
  } catch (...) {
    fatal = "unexpected failure";
  }
  // The terminal is restored by now, and the window gone: the picture is written only now,
  // so that however long its file takes, the terminal is the player's again.
  if (screenshot) screenshot_words = screenshot->Write();
  std::fputs(ToldLines(sound_words).c_str(), stderr);
  if (!screenshot_words.empty()) std::fprintf(stderr, "tarvo: %s\n", screenshot_words.c_str());
  if (record_file && record_words.empty() && record_file->Close() != 0) {
    record_words = "the recording of the game may be incomplete: " + record_file->Path();
  }
  if (!record_words.empty()) std::fprintf(stderr, "tarvo: %s\n", record_words.c_str());
  if (!fatal.empty()) {
    std::fprintf(stderr, "tarvo: %s\n", fatal.c_str());
    return Finish(1, sound_left_running);
  }
  if (signal_number != 0) {
    // With the terminal given back, a signal other than the three the game answers with its
    // status ends the process as it would have ended it at once.
    hosts::posix::SignalFlags::EndBy(signal_number);
    return 128 + signal_number;
  }
  return Finish(recording_failed || !screenshot_words.empty() || !record_words.empty() ? 1 : 0,
                sound_left_running);
}
