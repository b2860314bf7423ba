// SPDX-License-Identifier: MIT
#include "kavro/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <fstream>
#include <string>

namespace kavro {
namespace {

namespace fs = std::filesystem;

// Checks the way from a file name to lines ready for the screen. HelpFolders gives the folders,
// PlacesToLook turns a name and those folders into paths in the order to try, and ReadFirstFound
// takes such a list and returns the bytes with their place, or an error number with a reason.
// DisplayLines makes wide strings of bytes. The tests take these steps apart: those for reading
// use real files in a folder of their own, those for lines pass the bytes directly.
TEST(KavroPlaces, HelpFoldersAreBesideTheProgramAndWhereTheInstallationPutsThem) {
  EXPECT_EQ(HelpFolders("/usr/games", "../share/games/tarvo"),
            (std::vector<fs::path>{"/usr/games", "/usr/share/games/tarvo"}));
  EXPECT_EQ(HelpFolders("/opt/tarvo/bin", "../share/tarvo"),
            (std::vector<fs::path>{"/opt/tarvo/bin", "/opt/tarvo/share/tarvo"}));
  EXPECT_EQ(HelpFolders("/home/ann/tarvo/build", ""),
            (std::vector<fs::path>{"/home/ann/tarvo/build"}));
  // Without a program folder the relative path has nothing to start from, so not even that path is
  // listed.
  EXPECT_EQ(HelpFolders("", "../share/tarvo"), (std::vector<fs::path>{}));
}

TEST(KavroPlaces, BareNameInTheHelpFoldersBeforeTheCurrentFolder) {
  const std::vector<fs::path> folders{"/opt/bin", "/opt/share/tarvo"};
  EXPECT_EQ(
      PlacesToLook("readme.hlp", folders),
      (std::vector<fs::path>{"/opt/bin/readme.hlp", "/opt/share/tarvo/readme.hlp", "readme.hlp"}));
  // A slash in the name, even the one in "./", makes it a path: the help folders are left out and
  // it stays as written.
  EXPECT_EQ(PlacesToLook("docs/readme.hlp", folders), (std::vector<fs::path>{"docs/readme.hlp"}));
  EXPECT_EQ(PlacesToLook("./readme.hlp", folders), (std::vector<fs::path>{"./readme.hlp"}));
  EXPECT_EQ(PlacesToLook("/tmp/readme.hlp", folders), (std::vector<fs::path>{"/tmp/readme.hlp"}));
  EXPECT_EQ(PlacesToLook("readme.hlp", {}), (std::vector<fs::path>{"readme.hlp"}));
}

class KavroReadTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time apart, the test name the tests
    // within one program. An id can come round again, so leftovers under the same name are removed
    // first.
    folder_ =
        fs::temp_directory_path() / ("kavro-read-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "a");
    fs::create_directories(folder_ / "b");
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST_F(KavroReadTest, TheFirstPlaceThatHasTheFileWins) {
  std::ofstream(folder_ / "b" / "readme.hlp") << "from b";
  const TextFile file = ReadFirstFound(
      {folder_ / "readme.hlp", folder_ / "a" / "readme.hlp", folder_ / "b" / "readme.hlp"});
  EXPECT_EQ(file.error, 0);
  EXPECT_EQ(file.bytes, "from b");
  EXPECT_EQ(file.place, folder_ / "b" / "readme.hlp");
}

TEST_F(KavroReadTest, MissingEverywhereOrAFolderIsAnError) {
  EXPECT_EQ(ReadFirstFound({folder_ / "readme.hlp", folder_ / "a" / "readme.hlp"}).error, ENOENT);
  // A folder of that name is the answer, not a reason to look further.
  fs::create_directory(folder_ / "readme.hlp");
  // The second place holds a readable file, so EISDIR shows that the search stopped at the folder.
  std::ofstream(folder_ / "a" / "readme.hlp") << "from a";
  EXPECT_EQ(ReadFirstFound({folder_ / "readme.hlp", folder_ / "a" / "readme.hlp"}).error, EISDIR);
}

TEST_F(KavroReadTest, WhatIsNoRegularFileIsRefusedWithoutWaitingOrReading) {
  // Nobody writes to the FIFO: opening it to read would wait for a writer forever.
  ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
  {
    std::ofstream huge(folder_ / "huge.txt");  // sparse: 64 MiB that take no room
    fs::resize_file(folder_ / "huge.txt", std::uintmax_t{64} << 20);
  }
  {
    std::ofstream largest(folder_ / "largest.txt", std::ios::binary);
    largest << std::string(kLargestFile, 'x');
  }
  const struct {
    fs::path place;
    int error;
    const char* reason;
  } cases[] = {
      {folder_ / "fifo", ENODEV, "it is a FIFO, not a file"},
      {"/dev/zero", ENODEV, "it is a device, not a file"},
      {folder_ / "huge.txt", EFBIG, "it is larger than 8 MiB, more than kavro shows"},
      {folder_ / "a", EISDIR, "Is a directory"},
      {folder_ / "missing", ENOENT, "No such file or directory"},
  };
  for (const auto& c : cases) {
    const TextFile file = ReadFirstFound({c.place});
    EXPECT_EQ(file.error, c.error) << c.place;
    EXPECT_EQ(file.reason, c.reason) << c.place;
    EXPECT_EQ(file.bytes, "") << c.place;
  }
  // The limit itself is still allowed: a file of exactly kLargestFile bytes is read whole.
  const TextFile largest = ReadFirstFound({folder_ / "largest.txt"});
  EXPECT_EQ(largest.error, 0);
  EXPECT_EQ(largest.bytes.size(), kLargestFile);
}

TEST(KavroLines, LineEndsTabsAndControlCharacters) {
  const struct {
    const char* bytes;
    std::vector<std::wstring> lines;
  } cases[] = {
      {"", {}},
      {"one\ntwo\n", {L"one", L"two"}},
      {"one\r\ntwo", {L"one", L"two"}},
      {"\n\n", {L"", L""}},
      {"a\tb\n\tc\n12345678\td", {L"a       b", L"        c", L"12345678        d"}},
      {"bell\a here\rx", {L"bell? here?x"}},
      // A CR that is no line end shows as '?', one column before the next tab stop.
      {"a\rb\tc\r\n", {L"a?b     c"}},
  };
  for (const auto& c : cases) EXPECT_EQ(DisplayLines(c.bytes), c.lines) << c.bytes;
}

TEST(KavroLines, WhatTheTerminalCannotShowIsAQuestionMarkAndTabsCountWideCharacters) {
  const char* before = std::setlocale(LC_CTYPE, nullptr);
  // A later setlocale call may overwrite the string behind the returned pointer, so the name is
  // copied before the locale changes.
  const std::string saved = before ? before : "C";
  // The expected lines need a locale that reads UTF-8 and knows the widths. U+65E5 fills two
  // columns, so its tab adds 6 spaces to reach column 8; the "e" with its accent fills one, so its
  // tab adds 7.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  // U+0378 is no character; U+65E5 takes two columns; U+0301 (a combining accent) none.
  EXPECT_EQ(DisplayLines("x\xCD\xB8y\n\xE6\x97\xA5\tz\ne\xCC\x81\tz"),
            (std::vector<std::wstring>{L"x?y", L"\u65E5      z", L"e\u0301       z"}));
  std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(KavroLines, ALongLineOfTabsTakesNoLongerThanItsLength) {
  // Every tab once counted the whole line before it: a line of a million tabs never ended.
  const std::vector<std::wstring> lines = DisplayLines(std::string(1 << 20, '\t') + "x");
  ASSERT_EQ(lines.size(), 1u);
  // Each tab stands on a stop and becomes 8 spaces: 1048576 tabs give 8388608 characters, and the
  // "x" is one more.
  EXPECT_EQ(lines[0].size(), (std::size_t{8} << 20) + 1);
  EXPECT_EQ(lines[0].back(), L'x');
}

}  // namespace
}  // namespace kavro
