#include "screens/status_bar.h"

#include <array>
#include <string>

namespace screens {
namespace {

struct LegendText {
  int foreground;
  const char* text;
};

constexpr std::array<LegendText, 10> kLegend = {{
    {15, "F1"},
    {7, " Help     "},
    {15, " F2"},
    {7, " Pause Game      "},
    {15, " F3 "},
    {7, " Snitch the number    "},
    {15, "F4"},
    {7, " Reset  "},
    {15, " Esc"},
    {7, " Quit "},
}};

}  // namespace

void StatusBar(console::Console& con) {
  con.SetColor(15, 1);
  con.MoveCursor(25, 1);
  con.PutText(std::string(80, ' '));
  con.MoveCursor(25, 3);
  for (const LegendText& part : kLegend) {
    con.SetColor(part.foreground);
    con.PutText(part.text);
  }
}

}  // namespace screens
