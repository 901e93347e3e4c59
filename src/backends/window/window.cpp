#include "backends/window/window.h"

#include <SDL2/SDL.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <vector>

#include "backends/shared/child_process.h"
#include "backends/shared/exit_cleanup.h"
#include "backends/shared/program_title.h"
#include "backends/shared/system_clock.h"
#include "backends/window/window_identity.h"
#include "backends/window/window_keys.h"
#include "backends/window/window_picture.h"
#include "backends/window/window_selection.h"
#include "backends/window/window_sound.h"
#include "backends/window/window_x11.h"
#include "backends/shared/text_picture.h"
#include "console/cell_text.h"

namespace tarnex {
namespace {

constexpr int kPrintTimeoutMs = 10000;
constexpr int kPrinterCheckTimeoutMs = 3000;
constexpr int kChildLookMs = 100;  // how often the window looks whether the terminal has ended
constexpr int kBellHz = 800;
constexpr int kBellMs = 250;
constexpr int kStartScale = 2;
constexpr int kHangUpStatus = 128 + SIGHUP;

uint32_t MapToFormat(uint32_t rgb, const void* format) {
  return SDL_MapRGB(static_cast<const SDL_PixelFormat*>(format), static_cast<uint8_t>(rgb >> 16),
                    static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb));
}

// The desktop's terminal for a program that needs one.
std::vector<std::string> TerminalCommand(const std::vector<std::string>& argv) {
  std::string terminal = "xterm";
  const char* chosen = std::getenv("TERMINAL");
  if (FindOnPath("x-terminal-emulator"))
    terminal = "x-terminal-emulator";
  else if (chosen && *chosen && FindOnPath(chosen))
    terminal = chosen;
  std::vector<std::string> command = {terminal, "-e"};
  command.insert(command.end(), argv.begin(), argv.end());
  return command;
}

// Ended by a signal, the program first hangs up what it started (the desktop's terminal, a
// spooler) and removes their directory, as the terminal program does.
void OnEndingSignal(int sig) {
  CleanUpForExit();
  raise(sig);  // installed with SA_RESETHAND: now the default action
}

void InstallEndingSignals() {
  struct sigaction ending {};
  ending.sa_handler = OnEndingSignal;
  ending.sa_flags = SA_RESETHAND | SA_NODEFER;
  sigemptyset(&ending.sa_mask);
  for (int sig : {SIGHUP, SIGINT, SIGTERM, SIGQUIT}) sigaction(sig, &ending, nullptr);
}

class WindowBackend final : public Backend {
 public:
  ~WindowBackend() override { Close(); }
  bool Open(std::string* error);

  void Present(const TextScreen& screen) override;
  std::optional<KeyEvent> ReadKey(int timeout_ms) override;
  void Bell() override { sound_.Tone(kBellHz, kBellMs, MonotonicNowMs()); }
  void Tone(int freq_hz, int duration_ms) override {
    sound_.Tone(freq_hz, duration_ms, MonotonicNowMs());
  }
  LocalTime Now() override { return LocalNow(); }
  int64_t MonotonicMs() override { return MonotonicNowMs(); }
  void Sleep(int duration_ms) override { SleepMs(duration_ms); }
  ProgramResult RunProgram(const ProgramRequest& request) override;
  int PrinterStatus() override {
    return SpoolerStatus({"lp"}, {"lpstat", "-r"}, kPrinterCheckTimeoutMs);
  }
  int Print(const std::string& utf8_text) override {
    return SpoolText(utf8_text, {"lp"}, kPrintTimeoutMs);
  }
  std::vector<std::string> DataDirectories() override {
    // Installed as <prefix>/libexec/tarnex/tarnex-window: the help files are two levels up.
    std::vector<std::string> dirs = ProgramDataDirectories();
    if (!dirs.empty())
      dirs.push_back((std::filesystem::path(dirs[0]) / ".." / ".." / "share" / "tarnex")
                         .lexically_normal()
                         .string());
    return dirs;
  }
  void SetGraphicsMode(bool graphics) override;
  void PresentGraphics(const GraphicsFrame& frame, PixelRect changed) override;
  void ShowProgramName(const std::string& name) override {
    SDL_SetWindowTitle(window_, ProgramTitle(name).c_str());
  }

 private:
  void Close();
  [[noreturn]] void EndLikeHangUp();
  // Handles one event; a key it means goes to pending_.
  void Handle(const SDL_Event& event);
  void DrawCells(bool all);
  PixelRect Blit(SDL_Surface* surface, PixelRect region);
  // Regions of the picture to the window surface and on to the screen.
  void Show(const std::vector<PixelRect>& regions);
  void ShowAll();
  int PictureHeight() const { return graphics_ ? GraphicsFrame::kHeight : kTextPixelHeight; }
  // Copying: the mouse selects cells, Ctrl+Shift+C copies them and Ctrl+Shift+A the whole
  // screen. True when the event was one of these.
  bool HandleCopying(const SDL_Event& event);
  PictureLayout Layout() const;
  int TextRows() const { return graphics_ ? GraphicsFrame::kTextRows : kRows; }
  // Draws the rows of the selection again, after it changed from `before`.
  void ShowSelection(const std::vector<CellSpan>& before);

  SDL_Window* window_ = nullptr;
  bool sdl_open_ = false;
  bool closing_ = false;  // the window was closed while a terminal program ran
  bool lost_ = false;     // destroyed from outside, or an X error about it
  bool Lost() const { return lost_ || X11ErrorSeen(); }
  std::deque<KeyEvent> pending_;
  bool drop_text_ = false;
  WindowSound sound_;
  std::vector<uint32_t> picture_ =
      std::vector<uint32_t>(size_t{GraphicsFrame::kWidth} * GraphicsFrame::kHeight, 0);
  bool graphics_ = false;
  TextScreen wanted_;
  TextPicture text_;
  CellSelection selection_;
  CellRows graphics_rows_;  // the text of the graphics screen as last presented
};

bool WindowBackend::Open(std::string* error) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // Ctrl+C and kill end the program as usual
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The picture is drawn in software anyway: an accelerated window surface only adds a GL
  // driver of some 100 MB (and remakes the window).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SetWindowClass();
  if (SDL_Init(0) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  sdl_open_ = true;
  // A desktop display only: X11, else Wayland, unless the user names SDL's driver.
  const char* named = std::getenv("SDL_VIDEODRIVER");
  bool video = false;
  if (named && *named) {
    video = SDL_VideoInit(nullptr) == 0;
  } else {
    // Only displays the environment names: the libraries would complain of the others.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (x11 && *x11) video = SDL_VideoInit("x11") == 0;
    if (!video && wayland && *wayland) video = SDL_VideoInit("wayland") == 0;
    if (!video && !(x11 && *x11) && !(wayland && *wayland))
      SDL_SetError("neither DISPLAY nor WAYLAND_DISPLAY is set");
  }
  if (!video) {
    if (error)
      *error = "no desktop display to open a window on (" + std::string(SDL_GetError()) +
               "); run tarnex without --window in a terminal";
    return false;
  }
  int scale = kStartScale;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 &&
      (usable.w < GraphicsFrame::kWidth * kStartScale || usable.h < GraphicsFrame::kHeight * kStartScale))
    scale = 1;
  window_ = SDL_CreateWindow(ProgramTitle("").c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             GraphicsFrame::kWidth * scale, GraphicsFrame::kHeight * scale,
                             SDL_WINDOW_RESIZABLE);
  if (!window_) {
    if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, GraphicsFrame::kWidth, GraphicsFrame::kHeight);
  FinishWindowIdentity(window_);
  // The window's surface is as large as the window: no larger than the display it is on,
  // where the picture at its largest scale fits.
  SDL_Rect bounds{};
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) == 0)
    SDL_SetWindowMaximumSize(window_, std::max(bounds.w, GraphicsFrame::kWidth),
                             std::max(bounds.h, GraphicsFrame::kHeight));
  SDL_StartTextInput();
  ShowAll();
  WatchX11Window(window_);  // after the surface is made: an accelerated one remakes the window
  InstallEndingSignals();
  return true;
}

void WindowBackend::Close() {
  // The window goes first: closing a sound server's stream can take a second or more, and
  // Quit to DOS should close the window at once.
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_PumpEvents();  // hands the destruction to the display server now
  }
  window_ = nullptr;
  sound_.Close();
  if (sdl_open_) SDL_Quit();
  sdl_open_ = false;
}

// A closed window is a closed terminal: the program ends as a hang-up ends it there.
void WindowBackend::EndLikeHangUp() {
  if (Lost()) std::fputs(X11LossMessage(), stderr);
  Close();
  signal(SIGHUP, SIG_DFL);
  raise(SIGHUP);
  _exit(kHangUpStatus);
}

void WindowBackend::Present(const TextScreen& screen) {
  wanted_ = screen;
  if (!graphics_) DrawCells(false);
}

// Draws the cells that differ from what the window shows, in the blink phase of now.
void WindowBackend::DrawCells(bool all) {
  Show(text_.Draw(wanted_, TextPicture::PhaseAt(MonotonicNowMs()), picture_.data(),
                  GraphicsFrame::kWidth, all));
}

// Scales a region of the picture into the window surface; the window rectangle written.
PixelRect WindowBackend::Blit(SDL_Surface* surface, PixelRect region) {
  if (surface->format->BytesPerPixel != 4) return {};
  PictureLayout layout =
      FitPicture(surface->w, surface->h, GraphicsFrame::kWidth, PictureHeight());
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  PixelTarget target{static_cast<uint8_t*>(surface->pixels), surface->pitch, surface->w,
                     surface->h, nullptr, surface->format};
  if (surface->format->format != SDL_PIXELFORMAT_XRGB8888) target.convert = MapToFormat;
  PixelRect written = ScaleRegion(picture_, GraphicsFrame::kWidth, region, layout, target);
  if (selection_.shown())
    InvertSpans(target, layout, selection_.Spans(), written,
                surface->format->Rmask | surface->format->Gmask | surface->format->Bmask);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return written;
}

void WindowBackend::Show(const std::vector<PixelRect>& regions) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface || regions.empty()) return;
  std::vector<SDL_Rect> rects;
  for (const PixelRect& region : regions) {
    PixelRect written = Blit(surface, region);
    if (!written.empty()) rects.push_back({written.x, written.y, written.width, written.height});
  }
  if (!rects.empty())
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

// The whole window again: black around the picture (after a resize, an expose, a mode change).
void WindowBackend::ShowAll() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  Blit(surface, {0, 0, GraphicsFrame::kWidth, PictureHeight()});
  SDL_UpdateWindowSurface(window_);
}

void WindowBackend::SetGraphicsMode(bool graphics) {
  if (graphics == graphics_) return;
  graphics_ = graphics;
  selection_.Clear();
  std::fill(picture_.begin(), picture_.end(), 0);
  text_.Forget();
  if (!graphics_) DrawCells(true);
  ShowAll();
}

void WindowBackend::PresentGraphics(const GraphicsFrame& frame, PixelRect changed) {
  if (!graphics_ || frame.pixels == nullptr || changed.empty()) return;
  PaintFrame(frame, changed, picture_.data());
  Show({changed});
  graphics_rows_ = CellsOf(frame);
}

PictureLayout WindowBackend::Layout() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return FitPicture(w, h, GraphicsFrame::kWidth, PictureHeight());
}

void WindowBackend::ShowSelection(const std::vector<CellSpan>& before) {
  std::vector<CellSpan> now = selection_.Spans();
  now.insert(now.end(), before.begin(), before.end());
  if (now.empty()) return;
  int top = now.front().row, bottom = now.front().row;
  for (const CellSpan& span : now) {
    top = std::min(top, span.row);
    bottom = std::max(bottom, span.row);
  }
  Show({{0, (top - 1) * 16, GraphicsFrame::kWidth, (bottom - top + 1) * 16}});
}

bool WindowBackend::HandleCopying(const SDL_Event& event) {
  std::vector<CellSpan> before = selection_.Spans();
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT) return false;
      selection_.Press(event.button.x, event.button.y, Layout(), TextRows());
      return true;
    case SDL_MOUSEMOTION:
      if (selection_.Drag(event.motion.x, event.motion.y, Layout(), TextRows()))
        ShowSelection(before);
      return true;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT && selection_.Release()) ShowSelection(before);
      return true;
    case SDL_KEYDOWN: {
      const SDL_Keycode key = event.key.keysym.sym;
      const uint16_t mod = event.key.keysym.mod;
      if ((mod & KMOD_CTRL) && (mod & KMOD_SHIFT) && !(mod & KMOD_ALT) &&
          (key == SDLK_c || key == SDLK_a)) {
        const CellRows rows = graphics_ ? graphics_rows_ : CellsOf(wanted_);
        std::string text = key == SDLK_a ? RowsText(rows)
                         : selection_.shown() ? SelectedText(rows, selection_.from(), selection_.to())
                                              : std::string();
        if (!text.empty()) SDL_SetClipboardText(text.c_str());
        drop_text_ = true;
        return true;
      }
      // Any other key clears the selection and goes on to the program.
      const bool modifier = key == SDLK_LCTRL || key == SDLK_RCTRL || key == SDLK_LSHIFT ||
                            key == SDLK_RSHIFT || key == SDLK_LALT || key == SDLK_RALT ||
                            key == SDLK_LGUI || key == SDLK_RGUI || key == SDLK_MODE;
      if (!modifier && selection_.Clear()) ShowSelection(before);
      return false;
    }
    default:
      return false;
  }
}

void WindowBackend::Handle(const SDL_Event& event) {
  if (HandleCopying(event)) return;
  switch (event.type) {
    case SDL_SYSWMEVENT:
      lost_ = lost_ || IsX11WindowDestroyed(event);
      break;
    case SDL_QUIT:
      EndLikeHangUp();
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) EndLikeHangUp();
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_EXPOSED)
        ShowAll();
      break;
    case SDL_KEYDOWN: {
      WindowKeyPress press = KeyFromPress(event.key.keysym.sym, event.key.keysym.mod);
      drop_text_ = press.drop_text;
      if (press.key) pending_.push_back(*press.key);
      break;
    }
    case SDL_TEXTINPUT:
      if (drop_text_) {
        drop_text_ = false;
        break;
      }
      for (const KeyEvent& key : KeysFromText(event.text.text)) pending_.push_back(key);
      break;
    default:
      break;
  }
}

std::optional<KeyEvent> WindowBackend::ReadKey(int timeout_ms) {
  if (closing_) EndLikeHangUp();
  const int64_t deadline = MonotonicNowMs() + std::max(timeout_ms, 0);
  for (;;) {
    SDL_Event event;
    while (pending_.empty() && SDL_PollEvent(&event)) Handle(event);
    if (Lost()) EndLikeHangUp();
    if (!pending_.empty()) {
      KeyEvent key = pending_.front();
      pending_.pop_front();
      return key;
    }
    int64_t now = MonotonicNowMs();
    if (!graphics_ && text_.Stale(TextPicture::PhaseAt(now))) DrawCells(false);
    if (now >= deadline) return std::nullopt;
    int64_t until = deadline;
    int64_t blink = graphics_ ? -1 : text_.NextBlinkMs(now);
    if (blink >= 0) until = std::min(until, blink);
    int64_t sound = sound_.Idle(now);
    if (sound >= 0) until = std::min(until, sound);
    if (SDL_WaitEventTimeout(&event, static_cast<int>(std::max<int64_t>(1, until - now))))
      Handle(event);
  }
}

ProgramResult WindowBackend::RunProgram(const ProgramRequest& request) {
  if (request.capture_output || request.feed_input) {
    ChildRun run = RunChild(request);
    return ProgramResult{run.status, run.output};
  }
  // The program needs a terminal: it gets one of the desktop's, and the window waits for it.
  ProgramRequest in_terminal = request;
  in_terminal.argv = TerminalCommand(request.argv);
  int pid = StartChild(in_terminal);
  if (pid < 0) return ProgramResult{-1, ""};
  // Known to the clean-up, so that the lost display's handler hangs the terminal up too.
  SetRunningChild(pid);
  SetTemporaryDirectory(request.temporary_directory);
  for (;;) {
    if (auto status = ChildEnded(pid)) {
      SetRunningChild(0);
      SetTemporaryDirectory("");
      pending_.clear();
      return ProgramResult{*status, ""};
    }
    SDL_Event event;
    bool got = SDL_WaitEventTimeout(&event, kChildLookMs);
    if (got && event.type == SDL_SYSWMEVENT) Handle(event);
    if (Lost() || (got && (event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT &&
                                                      event.window.event == SDL_WINDOWEVENT_CLOSE)))) {
      // Closed meanwhile: the terminal is hung up too (its process group, then killed should
      // it stay), its directory removed, and the program ends at its next look.
      CleanUpForExit();
      ChildEnded(pid);
      closing_ = true;
      return ProgramResult{kHangUpStatus, ""};
    }
    if (got && event.type == SDL_WINDOWEVENT) Handle(event);  // repaint; keys belong to the terminal
  }
}

}  // namespace

std::unique_ptr<Backend> OpenWindowBackend(std::string* error) {
  auto backend = std::make_unique<WindowBackend>();
  if (!backend->Open(error)) return nullptr;
  return backend;
}

}  // namespace tarnex
