#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kavro {

// Where `kavro FILE` looks for the file, in order: the name as given, then, for a bare file
// name, the folder of the kavro program itself (the build tree keeps the help text there)
// and the folder where the help text is installed. A name with a folder in it, or an
// absolute one, is looked for only where it says.
std::vector<std::filesystem::path> PlacesToLook(const std::string& name,
                                                const std::filesystem::path& program_folder,
                                                const std::filesystem::path& data_folder);

// A file read whole, or the errno of why it could not be: the error of the first place when
// the file is missing everywhere, else the error of the place where it stands but cannot be
// read (a folder of that name gives EISDIR).
struct TextFile {
  std::string bytes;
  std::filesystem::path place;  // where it was found
  int error = 0;
};
TextFile ReadFirstFound(const std::vector<std::filesystem::path>& places);

// The text as lines to show, in the current locale's encoding: a line end is LF or CR LF,
// a tab moves to the next multiple of 8 columns, other control characters and bytes that
// are no character show as '?'. A last line without a line end is kept.
std::vector<std::wstring> DisplayLines(const std::string& bytes);

// Columns a line takes on the terminal.
int LineWidth(const std::wstring& line);

}  // namespace kavro
