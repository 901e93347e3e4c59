#include "razuz/expression_editor.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "calc/calc_fixture.h"
#include "support/read_only_dir.h"

namespace tarnex::razuz {
using namespace calc;
namespace {

class ExpressionEditorTest : public CalcFixture {
 protected:
  std::string text;
  int end_key = -1;

  // The calculator's editing call on `initial` with the keys; false when they ran out first.
  bool Edit(const std::string& initial, std::string_view keys) {
    text = initial;
    backend.Type(keys);
    return !RunsOut([&] {
      end_key = EditExpression(console, session, text, "", Cp437("123456789+-*/R()^=√πMESCTALG¢#"),
                               65, 21, 14, 15, 9, 6);
    });
  }
  std::string File(const std::string& name) const {
    std::ifstream in(dir.path() / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir.path() / name); }
};

TEST_F(ExpressionEditorTest, EndKeysAndTheLastAcceptedLineOnF1) {
  ASSERT_TRUE(Edit("", "1+2{Enter}"));
  EXPECT_EQ(end_key, 13);
  EXPECT_EQ(session.calc.macros[0], "1+2");
  ASSERT_TRUE(Edit("4*", "{F1}{Enter}"));
  EXPECT_EQ(text, "4*1+2");
  // Esc leaves F1 alone and hands back the Esc character.
  ASSERT_TRUE(Edit("5", "6{Esc}"));
  EXPECT_EQ(end_key, 27);
  EXPECT_EQ(text, "\x1b");
  EXPECT_EQ(session.calc.macros[0], "4*1+2");
  ASSERT_TRUE(Edit("7", "{Ctrl+Enter}"));
  EXPECT_EQ(end_key, 10);
  EXPECT_EQ(text, "7");
  // Alt+E makes the line "edit" and keeps the end key of the edit before.
  ASSERT_TRUE(Edit("7", "{Alt+E}"));
  EXPECT_EQ(end_key, 10);
  EXPECT_EQ(text, "edit");
  EXPECT_EQ(session.calc.macros[0], "edit");
}

TEST_F(ExpressionEditorTest, EditingKeys) {
  struct Case {
    const char* initial;
    const char* keys;
    const char* result;
  };
  const Case cases[] = {
      {"1+2", "{Home}3*{Enter}", "3*1+2"},
      {"1+2", "{Left}{Backspace}-{Enter}", "1-2"},
      {"1+2", "{Home}{Del}{Right}3{End}4{Enter}", "+324"},
      {"1+2", "{Home}{Backspace}{End}{Del}{Enter}", "1+2"},
      {"1+2", "{Ctrl+Backspace}5{Enter}", "5"},
      {"", "s(1)x{Enter}", "s(1)"},     // lower case taken as typed; x is refused
      {"", "{F5}{F6}{F7}{Enter}", ""},  // unbound here: the calculator binds them
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Edit(c.initial, c.keys)) << c.keys;
    EXPECT_EQ(text, c.result) << c.keys;
  }
  EXPECT_EQ(Beeps(), 1);  // the x
  // What is on the row is the line, on 15 on blue.
  ASSERT_TRUE(Edit("12", "{Home}{Ctrl+Backspace}3{Enter}"));
  EXPECT_EQ(Text(21, 14, 3), "3  ");
  EXPECT_EQ(console.CellAttribute(21, 14), MakeAttribute(15, 1));
}

TEST_F(ExpressionEditorTest, AltFnKeepsTheLineAsItWas) {
  ASSERT_TRUE(Edit("1+2", "{Alt+F2}*3{Enter}"));
  ASSERT_TRUE(Edit("", "{F2}{Enter}"));
  EXPECT_EQ(text, "1+2");
  EXPECT_EQ(session.calc.macros[1], "1+2");
  // A macro that would overfill the line beeps and inserts nothing.
  session.calc.macros[3] = std::string(60, '1');
  ASSERT_TRUE(Edit("123456", "{F4}{Enter}"));
  EXPECT_EQ(text, "123456");
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(ExpressionEditorTest, MacroFileSavedAndLoadedAgain) {
  session.calc.macros[1] = "S(1+2)";
  ASSERT_TRUE(Edit("", "{F2}{Alt+S}{Enter}"));
  EXPECT_EQ(File("MACROF2"), "S(1+2)\r\n");

  Session fresh;  // a new run of the program: F2 holds nothing
  session.calc = fresh.calc;
  ASSERT_TRUE(Edit("4*", "{F2}{Alt+L}{Enter}"));
  EXPECT_EQ(text, "4*S(1+2)");
  EXPECT_EQ(session.calc.macros[1], "S(1+2)");
}

TEST_F(ExpressionEditorTest, EightBitMetaCharactersAreTheirAltKeys) {
  // Under tmux in a default xterm Alt+S comes as "ó", Alt+L as "ì", Alt+E as "å".
  session.calc.macros[1] = "S(1+2)";
  ASSERT_TRUE(Edit("", "{F2}{#162}{Enter}"));
  EXPECT_EQ(File("MACROF2"), "S(1+2)\r\n");
  session.calc.macros[1] = "";
  ASSERT_TRUE(Edit("4*", "{F2}{#141}{Enter}"));
  EXPECT_EQ(text, "4*S(1+2)");
  ASSERT_TRUE(Edit("7", "{#134}"));
  EXPECT_EQ(text, "edit");
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(ExpressionEditorTest, APastedLineOfSixtyFiveCharactersArrivesWhole) {
  const std::string line = "(1+2)*(3+4)-S(31)+C(61)*T(45)-L(2)+E(1)^2/R(9)+123456789-98765432";
  ASSERT_EQ(line.size(), 65u);
  text = "";
  backend.TypeAhead(line + "9{Enter}");  // one key too many: refused, the rest waits
  ASSERT_FALSE(RunsOut([&] {
    end_key = EditExpression(console, session, text, "", Cp437("123456789+-*/R()^=√πMESCTALG¢#"),
                             65, 21, 14, 15, 9, 6);
  }));
  EXPECT_EQ(text, line);
  EXPECT_EQ(end_key, 13);
}

TEST_F(ExpressionEditorTest, SaveAndLoadNeedAnFKeyOfThisEdit) {
  session.calc.macros[0] = "1";
  ASSERT_TRUE(Edit("", "{Alt+S}{Alt+L}{Enter}"));
  EXPECT_FALSE(Exists("MACROF1"));
  EXPECT_EQ(text, "");
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(ExpressionEditorTest, LoadOfAMissingFileReports53AndChangesNothing) {
  session.calc.macros[2] = "3";
  ASSERT_TRUE(Edit("1+",
                   "{F3}{Alt+L}"
                   "{Enter}"));
  EXPECT_EQ(text, "1+3");
  EXPECT_EQ(session.calc.macros[2], "3");
  EXPECT_EQ(session.faults.code(), 53);
  EXPECT_EQ(Text(22, 30, 14), "File not found");
  EXPECT_EQ(Text(23, 30, 10), "Error  53 ");
  EXPECT_EQ(Beeps(), 2);
}

TEST_F(ExpressionEditorTest, EditingGoesOnInTheFieldColoursAfterAFileReport) {
  ASSERT_TRUE(Edit("1+", "{F3}{Alt+L}2{Enter}"));
  EXPECT_EQ(text, "1+2");
  EXPECT_EQ(Text(21, 14, 3), "1+2");
  for (int c = 14; c <= 16; ++c)
    EXPECT_EQ(console.CellAttribute(21, c), MakeAttribute(15, 9)) << c;
}

TEST_F(ExpressionEditorTest, FailedSaveKeepsTheOldFileAndReportsIt) {
  { std::ofstream(dir.path() / "MACROF1", std::ios::binary) << "1+2\r\n"; }
  session.calc.macros[0] = "9*9";
  {
    ReadOnlyDirectory read_only(dir.path().string());
    if (!read_only.Holds()) GTEST_SKIP() << "cannot make a directory read-only here";
    ASSERT_TRUE(Edit("", "{F1}{Alt+S}{Enter}"));
  }
  EXPECT_EQ(File("MACROF1"), "1+2\r\n");
  EXPECT_NE(session.faults.code(), 0);
  EXPECT_EQ(Text(23, 30, 5), "Error");
  EXPECT_EQ(Beeps(), 2);
}

TEST_F(ExpressionEditorTest, LoadedLineLongerThanTheFieldNeverScrollsTheScreen) {
  { std::ofstream(dir.path() / "MACROF1", std::ios::binary) << std::string(200, '1') << ",2\r\n"; }
  console.SetCursor(20, 1);
  console.WriteText("row 20");
  session.calc.macros[0] = "";
  ASSERT_TRUE(Edit("", "{F1}{Alt+L}{Enter}"));
  EXPECT_EQ(text, std::string(200, '1'));  // inserted whole, up to the comma
  EXPECT_EQ(Text(20, 1, 6), "row 20");
  // Drawn up to the field's end and the blank after it, never on the box's side at 80.
  EXPECT_EQ(Text(21, 14, 66), std::string(66, '1'));
  EXPECT_EQ(Text(21, 80, 1), " ");
  EXPECT_EQ(Trimmed(22), "");
}

// What no save could have written as a MACROFn is refused at once with its report; the line
// and the key's text stay as they were and editing goes on. Before, a FIFO held the program
// in open() and a 1 MB line was put whole into the field.
TEST_F(ExpressionEditorTest, HostileMacroFilesAreReportedAndChangeNothing) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    const char* report;
    int code;
  };
  const Case cases[] = {
      {"FIFO", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "File not found",
       53},
      {"/dev/zero", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
       "File not found", 53},
      {"directory", [](const auto& p) { std::filesystem::create_directory(p); }, "File not found",
       53},
      {"1 MB line",
       [](const auto& p) {
         std::ofstream(p, std::ios::binary) << std::string(1 << 20, '1') << "\r\n";
       },
       "File too large", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir.path() / "MACROF3");
    c.make(dir.path() / "MACROF3");
    session.faults.Clear();
    session.calc.macros[2] = "3";
    ASSERT_TRUE(Edit("1+", "{F3}{Alt+L}*2{Enter}"));
    EXPECT_EQ(text, "1+3*2");
    EXPECT_EQ(session.calc.macros[2], "3");
    EXPECT_EQ(Text(22, 30, 14), std::string(c.report) + std::string(14 - strlen(c.report), ' '));
    EXPECT_EQ(session.faults.code(), c.code);
    EXPECT_EQ(Text(21, 14, 6), "1+3*2 ");
  }
}

TEST_F(ExpressionEditorTest, FullLineTakesOnlyEndingAndEditingKeys) {
  const std::string full(65, '1');
  session.calc.macros[0] = "2";
  ASSERT_TRUE(Edit(full, "{F1}{F10}{Ctrl+Enter}3{Alt+E}{Enter}"));
  EXPECT_EQ(text, full);
  EXPECT_EQ(end_key, 13);
  EXPECT_EQ(Beeps(), 0);
  ASSERT_TRUE(Edit(full, "{Backspace}4{Enter}"));
  EXPECT_EQ(text, std::string(64, '1') + "4");
}

TEST_F(ExpressionEditorTest, F10ShowsTheEditorsTopicAndComesBackToTheLine) {
  dir.Put("THELP32.qkh", testing::CompileFixture("basic"));
  std::string help_page;
  backend.Type("{F10}");
  backend.At([&] {
    for (int row = 2; row <= 24; ++row) help_page += Trimmed(row) + "\n";
  });
  ASSERT_TRUE(Edit("1+", "{Esc}2{Enter}"));
  EXPECT_NE(help_page.find("Topic six"), std::string::npos) << help_page;
  EXPECT_EQ(text, "1+2");
  EXPECT_EQ(Text(21, 14, 4), "1+2 ");
  EXPECT_EQ(console.CellAttribute(21, 16), MakeAttribute(15, 1));
}

TEST_F(ExpressionEditorTest, FieldThatDoesNotFitBeepsAndChangesNothing) {
  text = "1";
  EXPECT_EQ(EditExpression(console, session, text, "", "1", 65, 21, 16, 15, 9, 6), 0);
  EXPECT_EQ(text, "1");
  EXPECT_EQ(Beeps(), 1);
}

}  // namespace
}  // namespace tarnex::razuz
