// SPDX-License-Identifier: MIT
// LoadTextScreen with arbitrary files: a file that is no screen file is refused with a
// PlatformError and changes nothing; any other loads as many image bytes as its length field
// and the file both hold, and leaves cursor, colors and scroll rows as they were. A screen
// saved and loaded again comes back byte for byte.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/screen_file.h"
#include "fuzz_support.h"

namespace {

namespace fs = std::filesystem;

// The file the inputs are written to, in a folder of this run's own.
const fs::path& ScreenFile() {
  static const fs::path file = [] {
    const fs::path folder =
        fs::temp_directory_path() / ("tarvo-screen-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    return folder / "scr.tmp";
  }();
  return file;
}

void WriteBytes(const fs::path& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  fuzz::Expect(static_cast<bool>(out), "cannot write the input file");
}

// The writing state of a screen, which loading a file must not touch.
bool SameState(const console::TextScreen& a, const console::TextScreen& b) {
  return a.RawRow() == b.RawRow() && a.RawCol() == b.RawCol() && a.Pending() == b.Pending() &&
         a.ScrollTop() == b.ScrollTop() && a.ScrollBottom() == b.ScrollBottom() &&
         a.Foreground() == b.Foreground() && a.Background() == b.Background() &&
         a.Cursor() == b.Cursor();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& file = ScreenFile();
  fuzz::Machine m;
  // A screen with some state of its own, so that what loading changes shows.
  m.con.SetScrollRows(3, 20);
  m.con.SetColor(14, 1);
  m.con.PutText("before the load");
  m.con.MoveCursor(7, 80, 1, 2, 9);
  m.con.PutText("x");  // the cursor now pending after column 80
  const console::TextScreen before = m.con.Text();

  WriteBytes(file, data, size);
  bool refused = false;
  try {
    m.con.LoadTextScreen(file.string());
  } catch (const console::PlatformError& error) {
    refused = true;
    fuzz::Expect(std::string(error.what()).starts_with("LoadTextScreen: "),
                 "a refusal that does not name LoadTextScreen");
  }
  const console::TextScreen& after = m.con.Text();
  fuzz::Expect(SameState(before, after), "loading changed the cursor, colors or scroll rows");
  const bool screen_file = size >= console::kScreenFileHeader && data[0] == 0xFD;
  fuzz::Expect(refused == !screen_file, "refused a screen file, or loaded another file");
  if (refused) {
    fuzz::Expect(after == before, "a refused file changed the screen");
    return 0;
  }
  const std::size_t length = data[5] | static_cast<std::size_t>(data[6]) << 8;
  const std::size_t count =
      std::min({length, static_cast<std::size_t>(console::kImageBytes), size - 7});
  for (std::size_t i = 0; i < static_cast<std::size_t>(console::kImageBytes); ++i) {
    const std::uint8_t expected = i < count ? data[7 + i] : before.Image()[i];
    fuzz::Expect(after.Image()[i] == expected, "image byte not as the file gave it");
  }

  // What was loaded, saved and loaded again, over a cleared screen.
  const std::array<std::uint8_t, console::kImageBytes> loaded = after.Image();
  m.con.SaveTextScreen(file.string());
  m.con.ClearScreen();
  m.con.LoadTextScreen(file.string());
  fuzz::Expect(m.con.Text().Image() == loaded, "a saved screen did not come back");
  m.con.DeleteFile(file.string());
  return 0;
}
