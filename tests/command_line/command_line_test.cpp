// SPDX-License-Identifier: MIT
#include "command_line/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace command_line {
namespace {

// Checks how an argument list turns into an action with options or a one-line error, and how the
// usage text is laid out and printed. Read puts a program name in front, since the parser takes a
// count and an array as main does. Two tests walk tables of refused lists with the exact error
// expected, and Joined names the row that failed. The last test captures standard error to see
// what PrintAnswer reports when its stream is full.
CommandLine Read(std::vector<const char*> args) {
  args.insert(args.begin(), "tarvo");
  return ReadCommandLine(static_cast<int>(args.size()), args.data());
}

// The separator is empty while text is still empty, so {"--wav", "-"} gives "--wav -" without a
// leading blank.
std::string Joined(const std::vector<const char*>& args) {
  std::string text;
  for (const char* arg : args) text += std::string(text.empty() ? "" : " ") + arg;
  return text;
}

struct RefusedCase {
  std::vector<const char*> args;
  const char* error;
};

TEST(ReadCommandLine, AnOptionThatTakesAValueNeverSwallowsTheNextOption) {
  // In the last row --intro is not taken as the mode, which leaves the value empty; hence the ''
  // in the message.
  const RefusedCase cases[] = {
      {{"--wav", "--mute"}, "--wav needs a file name"},
      {{"--wav", "-"}, "--wav needs a file name"},
      {{"--wav", "--"}, "--wav needs a file name"},
      {{"--mute", "--wav", "--intro"}, "--wav needs a file name"},
      {{"--screenshot", "--window"}, "--screenshot needs a file name"},
      {{"--screenshot", "-h"}, "--screenshot needs a file name"},
      {{"--window", "--scale", "--intro"}, "--scale needs aspect or integer, not ''"},
  };
  for (const RefusedCase& c : cases) {
    const CommandLine line = Read(c.args);
    EXPECT_EQ(line.action, Action::kRefuse) << Joined(c.args);
    EXPECT_EQ(line.error, c.error) << Joined(c.args);
  }
}

TEST(ReadCommandLine, AValueGivenWithAnEqualsSignIsTakenAsItIs) {
  CommandLine line = Read({"--wav=--mute", "--screenshot=-shot.png"});
  EXPECT_EQ(line.action, Action::kPlay);
  EXPECT_EQ(line.options.sound.wav_file, "--mute");
  // The word after the equals sign is a file name here, so it must not switch the sound off as
  // well.
  EXPECT_FALSE(line.options.sound.mute);
  EXPECT_EQ(line.options.window.screenshot, "-shot.png");

  line = Read({"--wav", "tune.wav", "--mute", "--window", "--scale", "integer", "--intro"});
  EXPECT_EQ(line.action, Action::kPlay);
  EXPECT_EQ(line.options.sound.wav_file, "tune.wav");
  EXPECT_TRUE(line.options.sound.mute);
  EXPECT_TRUE(line.options.window.window);
  EXPECT_EQ(line.options.window.scale, hosts::window::ScaleMode::kInteger);
  EXPECT_TRUE(line.options.start.intro_now);
}

TEST(ReadCommandLine, TwoDashesEndTheOptionsAndTheGameTakesNoArguments) {
  EXPECT_EQ(Read({"--mute", "--"}).action, Action::kPlay);
  EXPECT_TRUE(Read({"--mute", "--"}).options.sound.mute);
  // Behind the two dashes even --help is a plain argument, and a plain argument is refused with or
  // without them.
  const RefusedCase cases[] = {
      {{"--", "--help"}, "unexpected argument '--help'"},
      {{"--", "--mute"}, "unexpected argument '--mute'"},
      {{"--mute", "--", "board"}, "unexpected argument 'board'"},
      {{"board"}, "unexpected argument 'board'"},
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--scale=integer"}, "--scale applies to the window only: add --window"},
  };
  for (const RefusedCase& c : cases) {
    const CommandLine line = Read(c.args);
    EXPECT_EQ(line.action, Action::kRefuse) << Joined(c.args);
    EXPECT_EQ(line.error, c.error) << Joined(c.args);
  }
}

TEST(ReadCommandLine, HelpAndVersionAnswerAtOnce) {
  EXPECT_EQ(Read({"--help"}).action, Action::kHelp);
  EXPECT_EQ(Read({"-h"}).action, Action::kHelp);
  // Arguments are read from left to right: --version answers before --bogus is reached, while in
  // the next check --bogus comes first and refuses.
  EXPECT_EQ(Read({"--mute", "--version", "--bogus"}).action, Action::kVersion);
  EXPECT_EQ(Read({"--bogus", "--help"}).action, Action::kRefuse);
}

TEST(ReadCommandLine, ARefusalIsOneLineWhateverTheArgumentHolds) {
  const CommandLine line = Read({"--bo\ngus\x1b[2J\x7f"});
  EXPECT_EQ(line.action, Action::kRefuse);
  // The line feed, the escape character and 0x7f each become one question mark; the printable
  // "[2J" stays.
  EXPECT_EQ(line.error, "unknown option '--bo?gus?[2J?'");
  EXPECT_EQ(Read({"--scale=\r", "--window"}).error, "--scale needs aspect or integer, not '?'");
}

TEST(UsageText, NamesEveryOptionWithin79Columns) {
  const std::string usage = UsageText();
  for (const char* option : {"--intro", "--window", "--scale=MODE", "--screenshot FILE",
                             "--wav FILE", "--mute", "--help", "--version", "--  "}) {
    // The line end and two blanks in front make sure that the option starts a usage line and is
    // not just mentioned in a sentence.
    EXPECT_NE(usage.find(std::string("\n  ") + option), std::string::npos) << option;
  }
  std::size_t from = 0;
  for (std::size_t end; (end = usage.find('\n', from)) != std::string::npos; from = end + 1) {
    EXPECT_LE(end - from, 79u) << usage.substr(from, end - from);
  }
}

TEST(PrintAnswer, AnAnswerThatCannotBeWrittenEndsWithStatusOne) {
  // On Linux a write to this device fails with "No space left on device", which gives the error
  // without filling a disk.
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  // Text buffered earlier must leave before descriptor 2 is redirected, or it would land in the
  // captured words.
  std::fflush(stderr);
  const int saved = ::dup(2);
  std::FILE* words = std::tmpfile();
  ::dup2(::fileno(words), 2);
  const int status = PrintAnswer(full, UsageText());
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  std::fclose(full);
  std::rewind(words);
  char said[200] = {};
  // Reading one byte less than the zeroed array holds keeps a terminator for the string
  // comparison.
  std::fread(said, 1, sizeof said - 1, words);
  std::fclose(words);
  EXPECT_EQ(status, 1);
  EXPECT_STREQ(said, "tarvo: cannot write to the standard output: No space left on device\n");

  std::FILE* null = std::fopen("/dev/null", "w");
  ASSERT_NE(null, nullptr);
  EXPECT_EQ(PrintAnswer(null, VersionText()), 0);
  std::fclose(null);
}

}  // namespace
}  // namespace command_line
