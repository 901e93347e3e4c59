/*
 * Carries out the shell's commands: setting the clock, showing the system version and the
 * directory, toggling screen blanking and drawing the closing screen. Commands that need an
 * outside program first ask the backend whether programs can run, and then show a notice or, for
 * the directory, build the listing themselves. A typed time or date goes through AskValue to a
 * normaliser, where an empty string means refusal, before RunDate passes it on. Program output
 * goes through ScreenLines, which turns it into CP437 rows that fit the screen.
 */
#include "shell/commands.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "console/cp437.h"
#include "console/field_editor.h"
#include "console/files.h"
#include "console/number_text.h"
#include "console/prompts.h"
#include "shell/text_pages.h"

namespace tarnex {
namespace {

// Rows 1..23 hold the listing; row 25 takes the prompt.
constexpr int kListingRows = 23;

void PlainScreen(Console& console) {
  console.SetTextWindow(1, 25);
  console.SetColours(7, 0);
  console.ClearScreen();
}

void WriteLines(Console& console, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) console.WriteLine(line);
}

// Sets the clock through the system's own command and shows what it answered, which is
// also its refusal when the user may not set the clock.
void RunDate(Console& console, const std::string& value) {
  ProgramRequest request;
  // The value is a single argv element, so the blank between date and time does not split it.
  request.argv = {"date", "-s", value};
  request.capture_output = true;
  ProgramResult result = console.RunShellCommand(request);
  if (result.status == -1) {
    console.WriteLine("The date command could not be started.");
  } else {
    WriteLines(console, ScreenLines(result.output));
  }
  console.WriteLine();
  console.WriteText("Press any key to return to TARNEX...");
  WaitOneKey(console);
}

// Asks on the cursor's row until the answer is valid or empty; returns it normalised, or
// empty (also for Esc) to keep the clock. F10 offers the help index.
std::string AskValue(Console& console, const char* question, int max_length,
                     std::string_view allowed, std::string (*normal)(std::string_view),
                     const char* invalid) {
  // Read once, before anything moves the cursor, so each retry edits on the same row.
  const int row = console.CursorRow();
  const Item label(question);
  // The field starts right after the question: a label of 29 characters gives column 30.
  const int column = static_cast<int>(label.text.size()) + 1;
  for (;;) {
    std::string answer;
    FieldExit exit =
        EditField(console, answer, label, allowed, max_length, row, column, -1, -1, 0, "");
    // There is no field above or below, so these keys open this one again, with the answer
    // emptied.
    if (exit == FieldExit::kUp || exit == FieldExit::kDown) continue;
    console.SetCursor(row + 1, 1);
    if (exit != FieldExit::kEnter || answer.empty()) return "";
    std::string value = normal(answer);
    if (!value.empty()) {
      console.WriteLine(std::string(kColumns, ' '));  // no "Invalid" left from a try before
      console.SetCursor(row + 2, 1);
      return value;
    }
    // Written on the row below the field, where it stays visible during the next try until a valid
    // answer blanks it.
    console.WriteText(invalid);
  }
}

// Does no checking of its own: callers test AllDigits first, and they convert at most four digits,
// so the int cannot overflow.
int Number(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

bool AllDigits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// The plain files of the current directory, a line each, where no `ls` can list them.
std::vector<std::string> StoredFileLines() {
  std::vector<std::pair<std::string, uintmax_t>> files;
  // With an error code a directory that cannot be opened does not throw: the loop visits nothing
  // and the list ends with "0 files".
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(".", ec)) {
    std::error_code ignored;
    if (!entry.is_regular_file(ignored)) continue;
    std::string name = entry.path().filename().string();
    if (name.empty() || name[0] == '.') continue;  // a file still being written
    files.emplace_back(name, entry.file_size(ignored));
    if (ignored) files.pop_back();  // gone since, or a name this system cannot look up
  }
  // Pairs compare by name first, so the listing is in byte order of the names.
  std::sort(files.begin(), files.end());
  std::vector<std::string> lines;
  for (const auto& [name, size] : files) {
    char bytes[32];
    std::snprintf(bytes, sizeof bytes, "%12ju", size);
    // A name too long for the row is cut to the room left beside its size.
    std::string line = Cp437(name).substr(0, kColumns - 1 - 12);
    // At least one blank separates name and size: a 5-character name is padded to 16, and the
    // longest one kept, kColumns - 13, grows by one, which with the 12-character size fills the
    // row exactly.
    line.resize(std::max<size_t>(line.size() + 1, 16), ' ');
    lines.push_back(line + bytes);
  }
  lines.push_back("");
  lines.push_back(std::to_string(files.size()) + (files.size() == 1 ? " file" : " files"));
  return lines;
}

}  // namespace

// Returns true once the user has dismissed the notice, so a caller just returns; when programs can
// run it writes nothing and returns false. The backend's reason must read on after "is not
// available".
bool SaysProgramsUnavailable(Console& console, const std::string& what, int row) {
  const std::string why = console.backend().ProgramsUnavailable();
  if (why.empty()) return false;
  console.SetCursor(row, 1);
  console.WriteLine(Cp437(what + " is not available " + why + "."));
  console.WriteLine();
  console.WriteText("Press any key to return to TARNEX...");
  WaitOneKey(console);
  return true;
}

// ---- Screen blanking and the closing screen -------------------------------------------------

void ToggleScreenBlanking(Console& console, ShellState& shell) {
  ShowPages(console, shell, BlankingPages(), 17, "");
  console.SetCursor(18, 59);
  // The text names the state being switched to, because the flag is flipped on the next line. "ON
  // " is padded to the width of "OFF".
  console.WriteText(shell.screen_blanking ? "OFF" : "ON ");
  shell.screen_blanking = !shell.screen_blanking;
  WaitOneKey(console);
}

void ShowClosingScreen(Console& console, const ShellState& shell) {
  static const char* const kLines[] = {
      "TARNEX 3.2", "Electrical Circuits Calculator and Teaching Aid",
      "",           "Thank you for using TARNEX.",
      "",           "Published by the TARNEX developers under the MIT licence",
  };
  PlainScreen(console);
  console.SetCursor(8, 10);
  console.DrawFrame(62, 10, 2, MakeAttribute(shell.foreground, shell.background),
                    MakeAttribute(shell.highlight, shell.background));
  int row = 10;
  for (const char* line : kLines) {
    // Converted before it is measured, so that size() counts screen columns and the centring
    // holds.
    std::string text = Cp437(line);
    console.SetColours(row == 10 ? shell.highlight : shell.foreground, shell.background);
    // The row advances here, after the colour test, so the first line, on row 10, is the
    // highlighted one and the six lines take rows 10..15.
    console.SetCursor(row++, CentredColumn(static_cast<int>(text.size())));
    console.WriteText(text);
  }
  console.SetColours(7, 0);
  console.SetCursor(20, 1);
  console.PauseSeconds(2);
  console.PollKey();  // the key that ended the pause is not passed on
}

// ---- System commands ---------------------------------------------------------------------

void ShowSystemVersion(Console& console) {
  PlainScreen(console);
  console.SetCursor(10, 1);
  console.WriteLine("You Current Operating System Is:");
  if (SaysProgramsUnavailable(console, "The system's version", 11)) return;
  ProgramRequest request;
  request.argv = {"uname", "-srm"};
  request.capture_output = true;
  ProgramResult result = console.RunShellCommand(request);
  // A failed uname leaves out its line; the name from os-release is still tried.
  if (result.status == 0) WriteLines(console, ScreenLines(result.output));
  std::string text;
  ReadRegularFile("/etc/os-release", kMaxSmallFileBytes, text);  // none: no name shown
  std::string name = PrettyName(text);
  if (!name.empty()) WriteLines(console, ScreenLines(name));
  console.WriteLine();
  console.WriteText("Press Any Key To Return To TARNEX....");
  WaitOneKey(console);
}

void SetSystemTime(Console& console) {
  PlainScreen(console);
  console.SetCursor(10, 1);
  console.WriteLine("Current time is " + console.CurrentTime());
  if (SaysProgramsUnavailable(console, "Setting the time", 11)) return;
  std::string time = AskValue(console, "Enter new time (HH:MM or HH:MM:SS): ", 8,
                              "0123456789:", NormalTime, "Invalid time");
  if (!time.empty()) RunDate(console, time);
}

void SetSystemDate(Console& console) {
  PlainScreen(console);
  console.SetCursor(10, 1);
  std::string d = console.CurrentDate();  // MM-DD-YYYY
  // Reorders the parts to the form the prompt asks for: "02-29-2024" is shown as 2024-02-29.
  console.WriteLine("Current date is " + d.substr(6, 4) + "-" + d.substr(0, 2) + "-" +
                    d.substr(3, 2));
  if (SaysProgramsUnavailable(console, "Setting the date", 11)) return;
  std::string date = AskValue(console, "Enter new date (YYYY-MM-DD): ", 10, "0123456789-",
                              NormalDate, "Invalid date");
  // A date alone would set the clock to midnight: the time of day goes with it.
  if (!date.empty()) RunDate(console, date + " " + console.CurrentTime());
}

void ShowDirectory(Console& console) {
  PlainScreen(console);
  std::vector<std::string> lines;
  std::error_code gone;
  (void)std::filesystem::current_path(gone);  // fails once the directory has been removed
  if (gone) {
    lines.push_back("The current directory no longer exists: it has been removed.");
  } else if (!console.backend().ProgramsUnavailable().empty()) {
    lines = ScreenLines(" Directory of " + console.CurrentDirectory());
    // Pushed directly, because ScreenLines gives no line at all for an empty text.
    lines.push_back("");
    for (std::string& line : StoredFileLines()) lines.push_back(std::move(line));
  } else {
    ProgramRequest request;
    request.argv = {"ls", "-l"};
    request.capture_output = true;
    ProgramResult result = console.RunShellCommand(request);
    // The path is UTF-8 from the file system and may be wider than a row.
    lines = ScreenLines(" Directory of " + console.CurrentDirectory());
    lines.push_back("");
    if (result.status == -1) {
      lines.push_back("The directory listing could not be made.");
    } else {
      for (std::string& line : ScreenLines(result.output)) lines.push_back(std::move(line));
    }
  }
  // Carries the position from page to page: 50 lines come out as 23, 23 and 4.
  size_t next = 0;
  for (;;) {
    PlainScreen(console);
    for (int row = 1; row <= kListingRows && next < lines.size(); ++row, ++next) {
      console.SetCursor(row, 1);
      console.WriteText(lines[next]);
    }
    console.SetCursor(25, 1);
    // Tested before the prompt, so a listing of exactly 23 lines goes straight to the closing
    // prompt without an empty second page.
    if (next >= lines.size()) break;
    console.WriteText("Press any key to continue . . .");
    const bool esc = WaitOneKey(console) == "\x1b";
    console.SetCursor(25, 1);
    // Erases the longer prompt, which would otherwise show behind "Press any key..." after Esc.
    console.WriteText(std::string(kColumns - 1, ' '));
    console.SetCursor(25, 1);
    if (esc) break;
  }
  console.SetColours(31, 0);
  console.WriteText("Press any key...");
  WaitOneKey(console);
}

// ---- Pieces ------------------------------------------------------------------------------

std::string PrettyName(std::string_view os_release) {
  while (!os_release.empty()) {
    const size_t end = std::min(os_release.find('\n'), os_release.size());
    std::string line(os_release.substr(0, end));
    // The min keeps the count within the view when the last line has no newline.
    os_release.remove_prefix(std::min(end + 1, os_release.size()));
    if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
    std::string value = line.substr(12);
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
    // Quotes go when the same one stands at both ends; the size test keeps a lone quote from
    // counting as a pair.
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
      value = value.substr(1, value.size() - 2);
    std::string plain;  // shell-style backslash escapes
    for (size_t i = 0; i < value.size(); ++i) {
      // Drops the backslash and keeps the character after it, so \" becomes "; a backslash at the
      // very end stays.
      if (value[i] == '\\' && i + 1 < value.size()) ++i;
      plain += value[i];
    }
    return plain;
  }
  return "";
}

// Turns H:M or H:M:S into HH:MM:SS, or returns an empty string: "9:5" becomes "09:05:00", while
// "24:00" fails the limit of 23.
std::string NormalTime(std::string_view answer) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t colon = answer.find(':', start);
    // On the last part colon is npos; the oversized count is cut at the end of the text. A
    // trailing colon yields an empty part, which AllDigits refuses.
    parts.push_back(answer.substr(start, colon - start));
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  if (parts.size() < 2 || parts.size() > 3) return "";
  if (parts.size() == 2) parts.push_back("00");
  const int limits[3] = {23, 59, 59};
  std::string out;
  for (int k = 0; k < 3; ++k) {
    if (!AllDigits(parts[k]) || parts[k].size() > 2 || Number(parts[k]) > limits[k]) return "";
    std::string two = std::string(parts[k]);
    if (two.size() < 2) two = "0" + two;
    out += (k ? ":" : "") + two;
  }
  return out;
}

// Accepts exactly YYYY-MM-DD with a day that exists, from 1970 on, and returns it unchanged:
// 2024-02-29 passes, 2023-02-29 and 2100-02-29 do not.
std::string NormalDate(std::string_view answer) {
  if (answer.size() != 10 || answer[4] != '-' || answer[7] != '-') return "";
  std::string_view y = answer.substr(0, 4), m = answer.substr(5, 2), d = answer.substr(8, 2);
  if (!AllDigits(y) || !AllDigits(m) || !AllDigits(d)) return "";
  int year = Number(y), month = Number(m), day = Number(d);
  if (year < 1970 || month < 1 || month > 12 || day < 1) return "";
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  int days = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
  if (day > days) return "";
  return std::string(answer);
}

// Splits text at newlines, one screen row each. A final newline adds no row, but an empty line in
// between keeps its own: "a\n\nb\n" gives three.
std::vector<std::string> ScreenLines(std::string_view utf8_output) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < utf8_output.size()) {
    size_t end = utf8_output.find('\n', start);
    if (end == std::string_view::npos) end = utf8_output.size();
    std::string line = Cp437(utf8_output.substr(start, end - start));
    std::string shown;
    for (char ch : line) {
      if (ch == '\r') continue;
      shown += ch == '\t' ? ' ' : ch;  // no control codes reach the screen
    }
    // Cut after the conversion, when one byte is one column; the rest of a long line is dropped,
    // not wrapped.
    if (shown.size() > kColumns) shown.resize(kColumns);
    lines.push_back(shown);
    start = end + 1;
  }
  return lines;
}

}  // namespace tarnex
