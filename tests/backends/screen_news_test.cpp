// What the page's live region is told when the screen changes.
#include "backends/shared/screen_news.h"

#include <gtest/gtest.h>

#include "console/cp437.h"

namespace tarnex {
namespace {

using News = std::vector<std::string>;

void Write(TextScreen& screen, int row, int column, const char* utf8, uint8_t attr = 0x07) {
  std::string cells = Cp437(utf8);
  for (size_t i = 0; i < cells.size(); ++i) {
    screen.at(row, column + static_cast<int>(i)).ch = static_cast<uint8_t>(cells[i]);
    screen.at(row, column + static_cast<int>(i)).attr = attr;
  }
}

// A screen like the main menu: a frame row with the date and the clock, a column of entries.
TextScreen Menu() {
  TextScreen screen;
  Write(screen, 2, 1, "▒▒┌►22 Dec,26◄── Electrical Circuits ───►10:00 am◄┐▒", 0x17);
  Write(screen, 6, 4, "│1.  Run Program     │", 0x17);
  Write(screen, 7, 4, "│2.  Help            │", 0x17);
  Write(screen, 6, 5, "1.  Run Program     ", 0x71);  // highlighted
  return screen;
}

TEST(ScreenNewsTest, ANewMessageRowIsTold) {
  TextScreen before = Menu(), after = Menu();
  Write(after, 22, 1, " Saved as file: GLOBAL1");
  EXPECT_EQ(ScreenNews(before, after), News{" Saved as file: GLOBAL1"});
  EXPECT_EQ(ScreenNews(after, after), News{});
}

TEST(ScreenNewsTest, TheClockIsNotNewsButANumberIs) {
  TextScreen before = Menu();
  for (const char* time : {"10:01 am", "11:59 pm", "09:00 am"}) {
    TextScreen after = Menu();
    Write(after, 2, 42, time, 0x17);
    EXPECT_EQ(ScreenNews(before, after), News{}) << time;
  }
  // A changed word beside the clock is news, clock and all.
  TextScreen after = Menu();
  Write(after, 2, 42, "10:01 pm", 0x17);
  Write(after, 2, 18, "Electronic", 0x17);
  EXPECT_EQ(ScreenNews(before, after).size(), 1u);
  // Digits joined by a point are a number, not a clock.
  TextScreen angle = Menu(), other = Menu();
  Write(angle, 11, 30, " 53.1301");
  Write(other, 11, 30, " 36.8699");
  EXPECT_EQ(ScreenNews(angle, other), News{std::string(29, ' ') + " 36.8699"});
}

TEST(ScreenNewsTest, ANewRegisterValueIsToldWithoutItsFramesAndAClearedRowIsNot) {
  TextScreen before = Menu();
  Write(before, 21, 1, "│        Enter Real..► 3       │");
  Write(before, 15, 1, "▒▒▒▒ Reg# 5 ▒▒▒░░░░░░░░░▒▒░░░░░░░░░▒▒▒▒");
  TextScreen after = Menu();
  Write(after, 21, 1, "│                              │");
  Write(after, 15, 1, "▒▒▒▒ Reg# 5 Z▒▒ 3     4  ▒▒ 5    53.1301▒▒▒▒");
  EXPECT_EQ(ScreenNews(before, after), News{" Reg# 5 Z  3     4    5    53.1301"});
}

TEST(ScreenNewsTest, TheEntryAHighlightMovedToIsTold) {
  TextScreen before = Menu(), after = Menu();
  Write(after, 6, 5, "1.  Run Program     ", 0x17);
  Write(after, 7, 5, "2.  Help            ", 0x71);
  EXPECT_EQ(ScreenNews(before, after), News{"2.  Help"});
}

TEST(ScreenNewsTest, ANewScreenIsNotTold) {
  TextScreen before = Menu(), after;
  for (int r = 1; r <= kRows; ++r) Write(after, r, 1, "▒▒ a whole new screen ▒▒", 0x17);
  EXPECT_EQ(ScreenNews(before, after), News{});
  // Up to the limit, every changed row is told, top first.
  TextScreen some = Menu();
  for (int r = 0; r < kMaxNewsRows; ++r) Write(some, 20 + r, 1, "row");
  EXPECT_EQ(ScreenNews(before, some), News(kMaxNewsRows, "row"));
}

TEST(ScreenNewsTest, GraphicsTextRowsAreToldAsTheyChange) {
  CellRows before(30, std::string(kColumns, ' ')), after = before;
  after[29].replace(0, 24, " x =  1.25     y =  3.5 ");
  EXPECT_EQ(ScreenNews(before, after), News{" x =  1.25     y =  3.5"});
  EXPECT_EQ(ScreenNews(CellRows{}, after), News{" x =  1.25     y =  3.5"});
}

}  // namespace
}  // namespace tarnex
