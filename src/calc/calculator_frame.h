// The calculator's frame (the register display and the message box around rows 20-24),
// which the graph programs draw too.
#pragma once
#include <string>

#include "console/console.h"
#include "session/session.h"

namespace tarnex::calc {

// The register display's whole frame, with no register row.
void DrawWholeFrame(Console& console, Session& session);
// The row of every register whose real or imaginary part is non-zero.
void DrawNonZeroRows(Console& console, Session& session);
// The message box's inside (rows 20-24, columns 2-79) cleared to blanks in 0 on 0.
void ClearBoxInside(Console& console);
// The box's side borders on rows 20-24, in the calculator's colours.
void DrawBoxSides(Console& console, const Session& session);
// Row 19, the box's top border, with the current expression centred on it.
void DrawBoxTop(Console& console, const Session& session);
// A border row of the box: the corner `left`, 78 horizontal lines, the corner `right` (CP437).
std::string BoxRule(const char* left, const char* right);

}  // namespace tarnex::calc
