// SPDX-License-Identifier: MIT
#include "rules/line_edit.h"

namespace rules {
namespace {

using console::code::kBackspace;
using console::code::kEnter;
using console::code::kEsc;
using console::code::kTab;

// Applies one key to the line being entered, without touching the screen. EditLine sorts the key
// by its first byte, then by length and last byte, and changes the caller's text directly. The
// returned LineChange tells the caller what to show, so it must match what really happened to the
// text.
void TrimBlanks(std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    text.clear();
    return;
  }
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
}

LineChange EndLine(std::string& text, float& maxLength) {
  TrimBlanks(text);
  maxLength = static_cast<float>(text.size());
  return LineChange::kEnded;
}

// An empty text reports kNone whatever the caller asked for, so no cell is blanked for a character
// that was not there.
LineChange RubOut(std::string& text, LineChange change) {
  if (text.empty()) return LineChange::kNone;
  text.pop_back();
  return change;
}

}  // namespace

LineChange EditLine(const console::KeyText& key, std::string& text, float& maxLength) {
  const int first = static_cast<unsigned char>(key.front());
  const int last = static_cast<unsigned char>(key.back());

  // Esc, Enter, Tab and Backspace come before the test for a full line, so a full line can still
  // be ended or corrected.
  if (first == kEsc) {
    text = key;
    return EndLine(text, maxLength);
  }
  if (first == kEnter) return EndLine(text, maxLength);
  if (first == kTab) return LineChange::kNone;
  if (first == kBackspace) return RubOut(text, LineChange::kRubbedOut);
  // Every other key: a full line takes nothing, the function and arrow keys included.
  if (static_cast<float>(text.size()) == maxLength) return LineChange::kNone;
  if (key.size() == 1) {
    text += key;
    return LineChange::kTyped;
  }
  switch (last) {
    case console::scan::kLeft:
      return RubOut(text, LineChange::kRubbedOutTwo);
    case console::scan::kRight:
      // With maxLength 4 a blank is taken at lengths 0 and 1 and refused at 2 and 3.
      if (static_cast<float>(text.size()) >= maxLength - 2) return LineChange::kNone;
      text += ' ';
      return LineChange::kBlankAdded;
    case console::scan::kF1:
    case console::scan::kF1 + 1:
    case console::scan::kF1 + 2:
    case console::scan::kF1 + 3:
      // Returns without EndLine, so maxLength keeps the limit instead of becoming 2.
      text = key;
      return LineChange::kEnded;
    default:
      return LineChange::kNone;
  }
}

}  // namespace rules
