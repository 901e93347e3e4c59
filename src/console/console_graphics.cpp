// The console's graphics operations: the screen mode and the drawing calls, kept on the
// framebuffer and shown by the back end at the next key wait.
#include "console/console.h"

namespace tarnex {

void Console::SetScreenMode(ScreenMode mode) {
  // Set first, because Rows() below reads it to choose the height of the text window.
  graphics_mode_ = mode == ScreenMode::kGraphics;
  backend_.SetGraphicsMode(graphics_mode_);
  graphics_.Clear();
  // The console's colours carry over from the mode being left, so the blank cells take the
  // background already in effect.
  Cell blank{' ', CurrentAttribute()};
  for (auto& row : screen_.cells) row.fill(blank);
  window_top_ = 1;
  // A window kept from graphics mode could reach row 30, which text mode does not have.
  window_bottom_ = Rows();
  screen_.cursor.row = 1;
  screen_.cursor.column = 1;
  Touch();
}

void Console::SetPalette(int index, int red, int green, int blue) {
  graphics_.SetPalette(index, red, green, blue);
}

void Console::SetViewport(int x1, int y1, int x2, int y2, int fill, int border) {
  graphics_.SetViewport(x1, y1, x2, y2, fill, border);
}

void Console::ResetViewport() { graphics_.ResetViewport(); }

void Console::DrawLine(int x1, int y1, int x2, int y2, int colour, int style, LineForm form) {
  graphics_.DrawLine(x1, y1, x2, y2, colour, style, form);
}

void Console::PlotPoint(int x, int y, int colour) { graphics_.PlotPoint(x, y, colour); }

int Console::DrawMacro(std::string_view commands) { return graphics_.DrawMacro(commands); }

int Console::DrawMacro(int x, int y, std::string_view commands) {
  // The pen moves even when the string then proves bad, and it stays where the macro leaves it, so
  // a later DrawMacro without a point goes on from there.
  graphics_.MovePen(x, y);
  return graphics_.DrawMacro(commands);
}

Image Console::CaptureImage(int x1, int y1, int x2, int y2) const {
  return graphics_.CaptureImage(x1, y1, x2, y2);
}

void Console::PasteImage(int x, int y, const Image& image) { graphics_.PasteImage(x, y, image); }

void Console::RestoreGraphics(const GraphicsScreen::Picture& before,
                              const GraphicsScreen::Picture& drawn) {
  graphics_.RestorePicture(before, drawn);
}

}  // namespace tarnex
