/*
 * Tests the steps from a help file's name to lines ready for display. HelpFolders gives the
 * folders to search, PlacesToLook turns a name and those folders into an ordered list of paths,
 * ReadFirstFound reads from such a list, and DisplayLines splits the bytes into wide strings. Each
 * step is tested alone with literal input, and only the reading tests touch the disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "kavro/text_file.h"

namespace kavro {
namespace {

namespace fs = std::filesystem;

// The second argument is relative to the program's folder and the result is normalized, so
// "/usr/games" with "../share/games/tarvo" gives "/usr/share/games/tarvo". If it is empty, only
// the program's folder remains; without a program folder the list is empty.
TEST(KavroPlaces, HelpFoldersAreBesideTheProgramAndWhereTheInstallationPutsThem) {
  EXPECT_EQ(HelpFolders("/usr/games", "../share/games/tarvo"),
            (std::vector<fs::path>{"/usr/games", "/usr/share/games/tarvo"}));
  EXPECT_EQ(HelpFolders("/opt/tarvo/bin", "../share/tarvo"),
            (std::vector<fs::path>{"/opt/tarvo/bin", "/opt/tarvo/share/tarvo"}));
  EXPECT_EQ(HelpFolders("/home/ann/tarvo/build", ""),
            (std::vector<fs::path>{"/home/ann/tarvo/build"}));
  EXPECT_EQ(HelpFolders("", "../share/tarvo"), (std::vector<fs::path>{}));
}

TEST(KavroPlaces, BareNameInTheHelpFoldersBeforeTheCurrentFolder) {
  const std::vector<fs::path> folders{"/opt/bin", "/opt/share/tarvo"};
  EXPECT_EQ(
      PlacesToLook("readme.hlp", folders),
      (std::vector<fs::path>{"/opt/bin/readme.hlp", "/opt/share/tarvo/readme.hlp", "readme.hlp"}));
  // Any slash in the name, even "./", turns the search off.
  EXPECT_EQ(PlacesToLook("docs/readme.hlp", folders), (std::vector<fs::path>{"docs/readme.hlp"}));
  EXPECT_EQ(PlacesToLook("./readme.hlp", folders), (std::vector<fs::path>{"./readme.hlp"}));
  EXPECT_EQ(PlacesToLook("/tmp/readme.hlp", folders), (std::vector<fs::path>{"/tmp/readme.hlp"}));
  EXPECT_EQ(PlacesToLook("readme.hlp", {}), (std::vector<fs::path>{"readme.hlp"}));
}

class KavroReadTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        fs::temp_directory_path() / ("kavro-read-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so an earlier run may have left a folder of this name.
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
  // This readable file comes later in the list, so EISDIR shows that the search stopped at the
  // folder.
  std::ofstream(folder_ / "a" / "readme.hlp") << "from a";
  EXPECT_EQ(ReadFirstFound({folder_ / "readme.hlp", folder_ / "a" / "readme.hlp"}).error, EISDIR);
}

// A tab pads to the next multiple of 8: "a" gets 7 spaces, "12345678" gets 8. A final line end
// opens no extra line, and a carriage return vanishes only before a newline; elsewhere it becomes
// "?".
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
  };
  for (const auto& c : cases) EXPECT_EQ(DisplayLines(c.bytes), c.lines) << c.bytes;
}

}  // namespace
}  // namespace kavro
