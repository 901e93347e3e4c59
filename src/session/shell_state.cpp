/*
 * Builds the text table that ShellState takes as its initial menu: a title, entries and a status
 * text for each column.
 */
#include "session/shell_state.h"

namespace tarnex {

MenuTable MainMenuTable() {
  // Rows not named below stay empty strings, and the first empty one ends a column: TEEPI fills
  // rows 0..2, so row 3 ends it.
  MenuTable t{};
  t[0] = {" CALC ", " Run Program ", " Help ", " Notes: Theory-Definitions ",
          " Screen Blank ON/OFF "};
  t[1] = {" TEEPI ", " Run Program ", " Help "};
  t[2] = {" SIMUL ", " Run Program ", " Help ", " Notes: Theory-Definitions "};
  t[3] = {" ROOTS ", " Run Program ", " Help "};
  t[4] = {" Global ", " Run Program ", " Help "};
  t[5] = {" DOS(Quit) ",
          " Quit to DOS ",
          " Shell To Dos ",
          " Show Dos Version ",
          " Press Enter to set Time ",
          " Press Enter to set Date ",
          " Display Directory for Current Drive "};
  t[6] = {" Info ", " About the Program ", " Shareware registration ", " On-line Help system ",
          " General information "};
  // The status texts must follow the lists above, because assigning a list replaces the whole
  // column and would empty row 10.
  t[0][kStatusRow] = "Menu: select by letter/number combination or cursor keys";
  t[1][kStatusRow] = "Tee-Pi or Star-Delta Transformation";
  t[2][kStatusRow] = "Simultaneous Equations with complex coefficients";
  t[3][kStatusRow] = "Roots of Polynomials";
  t[4][kStatusRow] = "Linking program: transfer and printing of results";
  t[5][kStatusRow] = "Caution: Shell to DOS if you wish to retain data in RAZUZ";
  t[6][kStatusRow] = "General information about this program";
  return t;
}

}  // namespace tarnex
