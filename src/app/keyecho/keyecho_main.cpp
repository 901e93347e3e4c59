// tarnex-keyecho [LOG]: shows the name of every key the terminal back end decodes, in the
// notation of key scripts ("a", "{Enter}", "{Ctrl+Left}", "{Alt+F1}", "π"), and appends it,
// one a line, to LOG when given. Keys are taken straight from the back end, so F12 and the
// function keys show as themselves. It ends on the third Esc in a row, or when the four
// characters "quit" have been typed one after another; those keys are logged as well.
#include <deque>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "backends/terminal/terminal.h"
#include "console/console.h"
#include "console/key_notation.h"

namespace {

using tarnex::Console;
using tarnex::KeyEvent;
using tarnex::MakeAttribute;

constexpr int kListTop = 7;
constexpr int kListBottom = 23;
constexpr int kEscapesToLeave = 3;
constexpr char kQuitWord[] = "quit";

void DrawScreen(Console& console, const std::string& log_name) {
  console.SetColours(7, 0);
  console.ClearScreen();
  console.SetColours(15, 1);
  console.SetCursor(1, 1);
  console.WriteText({"TARNEX key echo", tarnex::Blanks(65)});
  console.SetColours(7, 0);
  console.SetCursor(2, 1);
  console.WriteText("Each key shows its name below and is appended to the log, one a line.");
  console.SetCursor(3, 1);
  console.WriteText("Leave with Esc three times in a row, or by typing quit.");
  console.SetCursor(4, 1);
  console.WriteText(tarnex::Cp437("Log: " + (log_name.empty() ? "(none)" : log_name)));
  console.SetCursor(kListTop - 1, 1);
  console.DrawFrame(80, kListBottom - kListTop + 3, 1, MakeAttribute(7, 0), MakeAttribute(3, 0));
}

// The latest keys, newest at the bottom of the frame, and the last one on row 25.
void ShowKeys(Console& console, const std::deque<KeyEvent>& keys) {
  const uint8_t plain = MakeAttribute(7, 0);
  for (int row = kListTop; row <= kListBottom; ++row) {
    console.PaintCells(row, 2, std::vector<tarnex::Cell>(78, tarnex::Cell{' ', plain}));
    size_t k = keys.size() - 1 - static_cast<size_t>(kListBottom - row);
    if (k >= keys.size()) continue;
    const KeyEvent& key = keys[k];
    console.SetCursor(row, 3);
    console.SetColours(14, 0);
    console.WriteText(tarnex::Cp437(tarnex::KeyName(key)));
    console.SetCursor(row, 30);
    console.SetColours(7, 0);
    console.WriteText(key.extended() ? "extended key, scan code " + std::to_string(key.scan)
                                     : "character " + std::to_string(key.ch));
  }
  console.PaintCells(25, 1, std::vector<tarnex::Cell>(80, tarnex::Cell{' ', MakeAttribute(0, 7)}));
  console.SetColours(0, 7);
  console.SetCursor(25, 2);
  console.WriteText("Last key: " + tarnex::Cp437(tarnex::KeyName(keys.back())));
}

}  // namespace

int main(int argc, char** argv) {
  std::string log_name = argc > 1 ? argv[1] : "";
  std::ofstream log;
  if (!log_name.empty()) {
    log.open(log_name, std::ios::app);
    if (!log) {
      std::cerr << "tarnex-keyecho: cannot open " << log_name << "\n";
      return 2;
    }
  }
  std::string error;
  std::unique_ptr<tarnex::Backend> backend = tarnex::OpenTerminalBackend(&error);
  if (!backend) {
    std::cerr << "tarnex-keyecho: " << error << "\n";
    return 1;
  }
  Console console(*backend);
  DrawScreen(console, log_name);
  std::deque<KeyEvent> keys;
  int escapes = 0;
  size_t quit_matched = 0;
  for (;;) {
    backend->Present(console.screen());
    auto key = backend->ReadKey(1000);
    if (!key) continue;
    if (log) log << tarnex::KeyName(*key) << "\n" << std::flush;
    keys.push_back(*key);
    if (keys.size() > kListBottom - kListTop + 1) keys.pop_front();
    ShowKeys(console, keys);
    escapes = *key == KeyEvent{27, 0} ? escapes + 1 : 0;
    if (!key->extended() && key->ch == static_cast<uint8_t>(kQuitWord[quit_matched]))
      ++quit_matched;
    else
      quit_matched = !key->extended() && key->ch == static_cast<uint8_t>(kQuitWord[0]) ? 1 : 0;
    if (escapes == kEscapesToLeave || quit_matched == sizeof kQuitWord - 1) break;
  }
  backend->Present(console.screen());
  return 0;
}
