/*
 * Keeps the information pages as constant tables and draws them inside a double-line frame. The
 * page functions hand out views of the tables, and a caller passes one to ShowPages with a start
 * row and a prompt. ShowPages paints the frame for a page, writes the lines over it and then lets
 * the prompt decide: an empty one ends the call after the first page, any other makes it read a
 * key through WaitOneKey.
 */
#include "shell/text_pages.h"

#include "console/cp437.h"

namespace tarnex {
namespace {

// Page texts: what the Info column and the Screen Blank entry show, one line per row.
// clang-format off
const TextPage kAbout[] = {
    {18,
     {"                                T A R N E X",
      "              Electrical Circuits Calculator and Teaching Aid",
      "                                Version 3.2",
      "",
      "                  Written and published by the TARNEX developers",
      "                     Free software under the MIT licence",
      "",
      " TARNEX is meant to help students of electrical circuit theory as they",
      " work through the examples and problems of their textbooks. It takes over",
      " the tedium of the complex arithmetic in a.c. circuit problems and of the",
      " factorisation of polynomials in Laplace transform work, so that the",
      " attention can stay on the circuit instead of on the sums.",
      "",
      " CALC   a complex-number calculator with nine registers and expressions,",
      "        R-L-C branches, graphs of expressions and an Argand diagram",
      " TEEPI  the tee-to-pi (star-delta) transformation and its inverse",
      " SIMUL  up to four simultaneous equations with complex coefficients",
      " ROOTS  the roots of polynomials of degree 1 to 9"}},
    {18,
     {" TARNEX 3.2 is a new implementation, by the TARNEX developers, of a",
      " teaching aid in the manner of the classic PC programs: a full-screen",
      " 80 by 25 colour text display, pull-down menus and the keyboard alone.",
      " It is written in C++ and runs in any terminal of that size or larger.",
      "",
      "                 Files included with TARNEX version 3.2",
      "",
      "   1. tarnex        the program",
      "   2. THELP32.qkh   the help file",
      "   3. Tinfo.qkh     the general information file",
      "   4. README.md     how to build, install and use the program",
      "   5. LICENSE       the MIT licence under which TARNEX is distributed",
      "",
      " Files 1 to 3 must be in the directory from which the program runs,",
      " unless they were installed together by the build's install step.",
      "",
      " When you make copies, please keep all the files together."}},
    {18,
     {"                          Disclaimer of warranty",
      "",
      " TARNEX is provided \"as is\", without warranty of any kind, express or",
      " implied, including but not limited to the warranties of merchantability,",
      " fitness for a particular purpose and noninfringement. In no event shall",
      " the authors or copyright holders be liable for any claim, damages or",
      " other liability, whether in an action of contract, tort or otherwise,",
      " arising from, out of or in connection with the program or its use."}},
};

// The 18 lines fill the frame's 18 rows exactly. A line added here needs a larger frame_height,
// since ShowPages drops lines beyond it.
const TextPage kRegistration[] = {
    {18,
     {"                  Obtaining, licence and support",
      "",
      " TARNEX is free software: there is no fee and nothing to register. The",
      " TARNEX developers publish it under the MIT licence.",
      "",
      " Obtaining   Build it from its source code with CMake and a C++20",
      "             compiler, as README.md describes, or take a copy from",
      "             anyone who has one: passing copies on is expressly allowed.",
      "",
      " Licence     You may use, copy, modify, merge, publish, distribute,",
      "             sublicense and sell copies, provided that the copyright",
      "             notice and the permission notice in the LICENSE file go",
      "             with all copies or substantial portions of the program.",
      "",
      " Support     Report faults and send suggestions to the TARNEX",
      "             developers through the issue tracker of the project's",
      "             source repository; say what you typed and what the screen",
      "             showed."}},
};

const TextPage kHelpSystem[] = {
    {18,
     {"                        The On-line Help system",
      "",
      " Help is available from the main menu (the Help entry of each column),",
      " from the menu of each program, and on F10 in every form.",
      "",
      " In the help window",
      "   the Up and Down cursor keys      scroll the text a line at a time,",
      "   Page Up and Page Down            scroll it a page at a time,",
      "   Enter                            toggles between the help index and",
      "                                    the information pages,",
      "   Esc                              returns to the program.",
      "",
      " The help file THELP32.qkh must be present: without it an error message",
      " is shown in the top left-hand corner of the screen.",
      " The complete help text can also be read as plain-text documents: the",
      " topic sources in the help/text folder of the TARNEX source code."}},
};

// The empty fifth line only fills the frame's last row. With an empty prompt ShowPages reads no
// key, so the key this text asks for is left to the caller.
const TextPage kBlanking[] = {
    {5,
     {"   Press a Key To turn Automatic Screen Blanking ",
      " When Screen Blanking is on, the display will turn off if",
      " no key is pressed within 3 minutes.",
      " Screen Blanking ON, presss a key to return to the menu..",
      ""}},
};
// clang-format on

}  // namespace

// The spans point straight at the tables above, which last as long as the program, so callers own
// nothing. Each length comes from its array: a page added to a table needs no change here.
std::span<const TextPage> AboutPages() { return kAbout; }
std::span<const TextPage> RegistrationPages() { return kRegistration; }
std::span<const TextPage> HelpSystemPages() { return kHelpSystem; }
std::span<const TextPage> BlankingPages() { return kBlanking; }

std::string WaitOneKey(Console& console) {
  std::string key(1, console.WaitKey());
  // An extended key arrives as NUL and then its scan code: Up gives 0 and 72, and the 72 read
  // alone would pass for an "H". The two-character result can never equal the one-character Esc
  // string, whatever the scan code.
  if (key[0] == 0) key += console.WaitKey();
  return key;
}

void ShowPages(Console& console, const ShellState& shell, std::span<const TextPage> pages,
               int top_row, const std::string& prompt) {
  const std::string prompt_cp = Cp437(prompt);
  for (const TextPage& page : pages) {
    const int n = page.frame_height;
    console.SetColours(shell.highlight, shell.background);
    console.SetCursor(top_row, 3);
    console.WriteText({"╔", std::string(kPageLineWidth, '\xCD'), "╗"});
    // Blanking between the side borders removes the previous page's text. With top_row 3 and
    // height 18 the text rows are 4 to 21 and the bottom border is on row 22.
    for (int r = top_row + 1; r <= top_row + n; ++r) {
      console.SetCursor(r, 3);
      console.WriteText({"║", Blanks(kPageLineWidth), "║"});
    }
    // "╚══", the prompt, "═" up to column 77, "╝".
    std::string bottom = prompt_cp.empty() ? "" : "\xCD\xCD" + prompt_cp;
    // This both pads and cuts, so the border keeps its width for any prompt. The 20 characters of
    // kPagePrompt and the two bars before them make 22, and 52 more bars follow.
    bottom.resize(kPageLineWidth, '\xCD');
    console.SetCursor(top_row + n + 1, 3);
    console.WriteText({"╚", bottom, "╝"});

    console.SetColours(shell.foreground, shell.background);
    for (size_t i = 0; i < page.lines.size() && static_cast<int>(i) < n; ++i) {
      console.SetCursor(top_row + 1 + static_cast<int>(i), 4);
      // Conversion comes before the cut: in CP437 a character is one byte, so 74 bytes are 74
      // columns, while cutting UTF-8 could split a character.
      console.WriteText(Cp437(page.lines[i]).substr(0, kPageLineWidth));
    }
    if (prompt_cp.empty()) return;
    // After the last page any key ends the loop. The page stays on the screen, as nothing here
    // restores what the frame covered.
    if (WaitOneKey(console) == "\x1b") return;
  }
}

}  // namespace tarnex
