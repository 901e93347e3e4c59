#include "backends/shared/screen_news.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

namespace tarnex {
namespace {

bool Digit(char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; }

// The cells of a row that belong to a time ("9:05", "10:00 am", "09:05:59"): digits joined
// by ':' into two groups or more. (A number such as 53.1301 is no clock.)
std::vector<bool> ClockCells(const std::string& row) {
  std::vector<bool> clock(row.size(), false);
  size_t i = 0;
  while (i < row.size()) {
    if (!Digit(row[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    int groups = 0;
    for (;;) {
      size_t start = end;
      while (end < row.size() && Digit(row[end])) ++end;
      if (end == start) break;
      ++groups;
      if (end + 1 < row.size() && row[end] == ':' && Digit(row[end + 1]))
        ++end;
      else
        break;
    }
    if (groups >= 2) {
      // A time's "am" or "pm" belongs to it.
      size_t mark = end < row.size() && row[end] == ' ' ? end + 1 : end;
      if (mark + 1 < row.size() && std::strchr("apAP", row[mark]) &&
          std::tolower(static_cast<unsigned char>(row[mark + 1])) == 'm')
        end = mark + 2;
      std::fill(clock.begin() + i, clock.begin() + end, true);
    }
    i = std::max(end, i + 1);
  }
  return clock;
}

// Whether two rows differ only in their clocks.
bool OnlyClockChanged(const std::string& before, const std::string& after) {
  if (before.size() != after.size()) return false;
  std::vector<bool> was = ClockCells(before), is = ClockCells(after);
  for (size_t i = 0; i < before.size(); ++i)
    if (before[i] != after[i] && !(was[i] && is[i])) return false;
  return true;
}

// Shades, boxes and blocks: how the screens are drawn, nothing to read out.
bool Drawing(char ch) {
  auto code = static_cast<uint8_t>(ch);
  return code >= 176 && code <= 223;
}

// Whether a row holds a letter or a digit (Latin or Greek), so that a row only of frames
// and shades, or a cleared one, is no news.
bool HasWords(const std::string& row) {
  for (char ch : row) {
    auto code = static_cast<uint8_t>(ch);
    if (std::isalnum(code) || (code >= 128 && code <= 165) || (code >= 224 && code <= 235))
      return true;
  }
  return false;
}

// A row as it is told: the drawing at its ends left out, a run of it inside read as a blank.
std::string NewsText(const std::string& row) {
  std::string words;
  size_t start = 0;
  while (start < row.size() && Drawing(row[start])) ++start;
  for (size_t i = start; i < row.size(); ++i) {
    if (!Drawing(row[i])) {
      words += row[i];
    } else if (i == start || !Drawing(row[i - 1])) {
      words += ' ';
    }
  }
  return RowText(words);
}

// The rows whose text changed, or nothing when more changed than a few.
std::vector<std::string> ChangedRows(const CellRows& before, const CellRows& after) {
  std::vector<std::string> news;
  int changed = 0;
  for (size_t r = 0; r < after.size(); ++r) {
    const std::string& was = r < before.size() ? before[r] : std::string();
    if (was == after[r] || OnlyClockChanged(was, after[r]) || !HasWords(after[r])) continue;
    if (++changed > kMaxNewsRows) return {};
    news.push_back(NewsText(after[r]));
  }
  return news;
}

// The text of the cells of row `r` that took a colour the row did not have.
std::string Highlighted(const TextScreen& before, const TextScreen& after, int r) {
  std::set<uint8_t> had;
  for (int c = 1; c <= kColumns; ++c) had.insert(before.at(r, c).attr);
  std::string cells;
  for (int c = 1; c <= kColumns; ++c)
    if (!had.count(after.at(r, c).attr)) cells += static_cast<char>(after.at(r, c).ch);
  size_t start = cells.find_first_not_of(' ');
  return start == std::string::npos ? "" : NewsText(cells.substr(start));
}

}  // namespace

std::vector<std::string> ScreenNews(const CellRows& before, const CellRows& after) {
  return ChangedRows(before, after);
}

std::vector<std::string> ScreenNews(const TextScreen& before, const TextScreen& after) {
  CellRows was = CellsOf(before), is = CellsOf(after);
  std::vector<std::string> news = ChangedRows(was, is);
  for (int r = 1; r <= kRows && static_cast<int>(news.size()) < kMaxNewsRows; ++r) {
    if (was[r - 1] != is[r - 1] || before.cells[r - 1] == after.cells[r - 1]) continue;
    std::string cells = Highlighted(before, after, r);
    if (!cells.empty()) news.push_back(cells);
  }
  return news;
}

}  // namespace tarnex
