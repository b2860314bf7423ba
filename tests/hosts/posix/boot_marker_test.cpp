// SPDX-License-Identifier: MIT
#include "hosts/posix/boot_marker.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "support/scratch_folder.h"

namespace console {
namespace {

namespace fs = std::filesystem;

// Checks BootMarker, which stores one byte in a small file and gives it back only during the same
// boot. With a runtime folder the file holds just the byte; otherwise it goes to a per-user folder
// under the temp root, preceded by the boot id. The fixture builds both places and a fake boot id
// file in a scratch folder, and a reboot is simulated by rewriting that file. The remaining tests
// arrange links, permissions, owners and values that must be refused, and expect Write to return
// false with a reason in LastError.
constexpr const char* kBootA = "6a1f2c3d-0000-4000-8000-00000000000a";
constexpr const char* kBootB = "6a1f2c3d-0000-4000-8000-00000000000b";

// Gives an empty string for a file that cannot be opened, so a comparison with expected bytes
// fails instead of throwing.
std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the old content; the parent folder has to exist already.
void Spit(const fs::path& file, const std::string& data) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << data;
}

// Each test gets its own scratch folder with a runtime folder, a temp root and a boot id file.
class BootMarkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime_ = scratch_ / "runtime";
    tmp_ = scratch_ / "tmp";
    boot_id_ = scratch_ / "boot_id";
    fs::create_directory(runtime_);
    fs::create_directory(tmp_);
    Reboot(kBootA);
  }
  // Markers receive the path of this file, not the id, so rewriting it is all a reboot takes.
  void Reboot(const std::string& id) { Spit(boot_id_, id + "\n"); }
  BootMarker InRuntime() const { return BootMarker(runtime_.string(), tmp_.string(), boot_id_); }
  // Without a runtime folder the marker falls back to the temp root.
  BootMarker InTmp() const { return BootMarker(std::nullopt, tmp_.string(), boot_id_); }
  // The effective user id in the name gives each user a separate folder under a temp root that
  // users may share.
  fs::path TmpFolder() const { return tmp_ / ("tarvo-" + std::to_string(geteuid())); }

  testing_support::ScratchFolder folder_{"boot-marker-test",
                                         testing_support::ScratchFolder::Enter::kNo};
  // Initialized from folder_, so it must stay declared after it.
  const fs::path scratch_ = folder_.Path();
  fs::path runtime_, tmp_, boot_id_;
};

TEST_F(BootMarkerTest, RoundTripInBothPlaces) {
  struct Case {
    const char* name;
    std::function<BootMarker()> make;
    fs::path file;
    std::string stored;  // the file's bytes after Write(67)
  };
  // 67 is the character C. The boot id line appears only under the temp root, whose files can
  // survive a reboot.
  const Case cases[] = {
      {"runtime folder", [&] { return InRuntime(); }, runtime_ / "tarvo/intro-shown", "C"},
      {"tmp folder", [&] { return InTmp(); }, TmpFolder() / "intro-shown",
       std::string(kBootA) + "\nC"},
      {"empty runtime value", [&] { return BootMarker(std::string(), tmp_.string(), boot_id_); },
       TmpFolder() / "intro-shown", std::string(kBootA) + "\nC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two cases share the temp folder, so what the case before stored has to go, or the first Read
    // would find it.
    fs::remove_all(runtime_ / "tarvo");
    fs::remove_all(TmpFolder());

    BootMarker marker = c.make();
    EXPECT_EQ(marker.Read(), std::nullopt);
    EXPECT_EQ(marker.LastError(), "");  // nothing stored yet is not an error
    ASSERT_TRUE(marker.Write(67)) << marker.LastError();
    EXPECT_EQ(marker.Read(), 67);
    EXPECT_EQ(Slurp(c.file), c.stored);
    // A newly made marker has only the file to go by.
    EXPECT_EQ(c.make().Read(), 67);  // it outlives the object, as it outlives the program

    ASSERT_TRUE(marker.Write(0));  // any byte, also 0 and 255, and a rewrite replaces it
    EXPECT_EQ(marker.Read(), 0);
    ASSERT_TRUE(marker.Write(255));
    EXPECT_EQ(marker.Read(), 255);
    // Only the marker file is left in the folder: the temporary file was renamed into place.
    EXPECT_EQ(std::distance(fs::directory_iterator(c.file.parent_path()), {}), 1);
  }
}

TEST_F(BootMarkerTest, MissingFolderIsCreatedPrivateWhateverTheUmask) {
  // Mask 0277 is the hard case: a folder requested with mode 0700 would come out as 0500, which
  // its owner cannot write to, so the mode has to be set regardless of the mask.
  for (mode_t mask : {mode_t{022}, mode_t{0277}}) {
    SCOPED_TRACE(mask);
    fs::remove_all(runtime_ / "tarvo");
    const mode_t old = umask(mask);
    const bool written = InRuntime().Write(67);
    // Restored before the assertions, since a failing one returns at once and would leave the mask
    // set for later tests.
    umask(old);
    ASSERT_TRUE(written);
    struct stat st {};
    // lstat describes the entry itself, so a link would not pass for a folder.
    ASSERT_EQ(lstat((runtime_ / "tarvo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask 07777 also covers the set-id and sticky bits, which must be clear.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(st.st_uid, geteuid());
  }
}

TEST_F(BootMarkerTest, AnotherBootIdCountsAsNoMarker) {
  ASSERT_TRUE(InTmp().Write(67));
  Reboot(kBootB);
  EXPECT_EQ(InTmp().Read(), std::nullopt);
  ASSERT_TRUE(InTmp().Write(67));  // the new boot stores its own
  EXPECT_EQ(InTmp().Read(), 67);
  // The file now carries the second boot's id, so going back to the first id finds no marker
  // either.
  Reboot(kBootA);
  EXPECT_EQ(InTmp().Read(), std::nullopt);
}

TEST_F(BootMarkerTest, SymbolicLinksAreNeverFollowed) {
  // A folder of ours somewhere else, holding a marker the game must not see through a link.
  const fs::path elsewhere = scratch_ / "elsewhere";
  fs::create_directory(elsewhere);
  // Private like a proper marker folder, so that the link is the only ground for refusal.
  fs::permissions(elsewhere, fs::perms::owner_all, fs::perm_options::replace);
  // The content is valid for the runtime folder: following the link would make Read return 67
  // instead of nothing.
  Spit(elsewhere / "intro-shown", "C");

  struct Case {
    const char* name;
    std::function<void()> plant;
  };
  const Case cases[] = {
      {"linked folder", [&] { fs::create_directory_symlink(elsewhere, runtime_ / "tarvo"); }},
      {"linked file",
       [&] {
         fs::create_directory(runtime_ / "tarvo");
         fs::permissions(runtime_ / "tarvo", fs::perms::owner_all, fs::perm_options::replace);
         fs::create_symlink(elsewhere / "intro-shown", runtime_ / "tarvo/intro-shown");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes a planted link itself and not what it points to, so elsewhere survives from case to
    // case.
    fs::remove_all(runtime_ / "tarvo");
    c.plant();

    BootMarker marker = InRuntime();
    EXPECT_EQ(marker.Read(), std::nullopt);
    EXPECT_NE(marker.LastError(), "");
    // 68 would be stored as D, so a write that went through the link would show up in the file
    // checked below.
    EXPECT_FALSE(marker.Write(68));
    EXPECT_NE(marker.LastError(), "");
    EXPECT_EQ(Slurp(elsewhere / "intro-shown"), "C");
    // The link must still be there: a write may not replace it with a real folder or file either.
    EXPECT_TRUE(fs::is_symlink(c.name == std::string("linked folder")
                                   ? runtime_ / "tarvo"
                                   : runtime_ / "tarvo/intro-shown"));
  }
}

TEST_F(BootMarkerTest, WhereItCannotBeStoredWriteSaysWhy) {
  struct Case {
    const char* name;
    std::function<BootMarker()> make;
  };
  const Case cases[] = {
      {"runtime folder missing",
       [&] { return BootMarker((scratch_ / "gone").string(), tmp_.string(), boot_id_); }},
      {"temp root is a file",
       [&] {
         Spit(scratch_ / "plain", "x");
         return BootMarker(std::nullopt, (scratch_ / "plain").string(), boot_id_);
       }},
      {"folder open to others",
       [&] {
         fs::create_directory(runtime_ / "tarvo");
         // Mode 0744: the owner has full access, but group and others may read.
         fs::permissions(runtime_ / "tarvo",
                         fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
         return InRuntime();
       }},
      {"folder without write permission",
       [&] {
         fs::create_directory(runtime_ / "tarvo");
         // Mode 0500: the folder can be listed and entered, but an ordinary user cannot create a
         // file in it.
         fs::permissions(runtime_ / "tarvo", fs::perms::owner_read | fs::perms::owner_exec);
         return InRuntime();
       }},
      {"no boot id", [&] { return BootMarker(std::nullopt, tmp_.string(), scratch_ / "none"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(runtime_ / "tarvo");
    // Some make functions also plant the folder their case needs, so this has to follow the
    // cleanup above.
    BootMarker marker = c.make();
    EXPECT_FALSE(marker.Write(67));
    EXPECT_NE(marker.LastError(), "");
    EXPECT_EQ(marker.Read(), std::nullopt);
  }
}

TEST_F(BootMarkerTest, AFolderOfAnotherUserIsRefused) {
  // Changing a file's owner to another user normally takes root.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the folder away";
  fs::create_directory(runtime_ / "tarvo");
  // With mode 0700 the owner is the only thing wrong. Root could write there anyway, so the
  // refusal has to come from comparing owners.
  fs::permissions(runtime_ / "tarvo", fs::perms::owner_all, fs::perm_options::replace);
  ASSERT_EQ(chown((runtime_ / "tarvo").c_str(), 65534, 65534), 0);
  BootMarker marker = InRuntime();
  EXPECT_FALSE(marker.Write(67));
  EXPECT_NE(marker.LastError().find("another user"), std::string::npos) << marker.LastError();
}

TEST_F(BootMarkerTest, OnlyBytesAreStored) {
  BootMarker marker = InRuntime();
  // Cut down to a byte, 256 would become 0 and -1 would become 255, both valid values, so the
  // range must be checked before storing.
  EXPECT_FALSE(marker.Write(256));
  EXPECT_FALSE(marker.Write(-1));
  EXPECT_NE(marker.LastError(), "");
  // Neither refused value may leave a marker behind.
  EXPECT_EQ(marker.Read(), std::nullopt);
}

}  // namespace
}  // namespace console
