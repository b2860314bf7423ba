// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kavro {

// The folders that hold the help texts of the installed game, in the order kavro looks:
// the folder of the kavro program itself (the build tree keeps the help text beside it),
// then `installed_relative` from there (where the installation puts the help texts,
// "../share/tarvo" for a program in bin/). Either is left out when unknown (empty).
std::vector<std::filesystem::path> HelpFolders(const std::filesystem::path& program_folder,
                                               const std::filesystem::path& installed_relative);

// Where `kavro FILE` looks for the file, in order: for a bare file name, each help folder,
// then the name as given (the current folder); so "kavro readme.hlp" shows the game's own
// help whatever the current folder holds. A name with a folder in it, or an absolute one,
// is looked for only where it says.
std::vector<std::filesystem::path> PlacesToLook(
    const std::string& name, const std::vector<std::filesystem::path>& help_folders);

// The largest file kavro shows: many times any help text, and still shown at once.
inline constexpr std::size_t kLargestFile = 8 << 20;

// A file read whole, or the errno of why it could not be: the error of the first place when
// the file is missing everywhere, else the error of the place where it stands but cannot be
// read. Only a regular file of at most kLargestFile bytes is read: a folder gives EISDIR, a
// FIFO, a device or a socket ENODEV, and a larger file EFBIG. Opening never waits (a FIFO
// without a writer would), and no more than kLargestFile bytes are ever read.
struct TextFile {
  std::string bytes;
  std::filesystem::path place;  // where it was found
  int error = 0;
  std::string reason;  // when error is not 0: why, in words ("it is a FIFO, not a file")
};
TextFile ReadFirstFound(const std::vector<std::filesystem::path>& places);

// The text as lines to show, in the current locale's encoding: a line end is LF or CR LF,
// a tab moves to the next multiple of 8 columns, other control characters, characters the
// terminal cannot show and bytes that are no character show as '?'. A last line without a
// line end is kept. The time it takes grows with the text's length only.
std::vector<std::wstring> DisplayLines(const std::string& bytes);

// Columns a line takes on the terminal.
int LineWidth(const std::wstring& line);

}  // namespace kavro
