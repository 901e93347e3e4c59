#include "backends/terminal/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "backends/shared/child_process.h"
#include "backends/shared/exit_cleanup.h"
#include "backends/terminal/graphics_presenter.h"
#include "backends/shared/kitty_encoder.h"
#include "backends/terminal/key_decoder.h"
#include "backends/terminal/startup_query.h"
#include "backends/shared/system_clock.h"
#include "backends/shared/vga_palette.h"
#include "console/cp437.h"

// Last, and without its macros: they would clash with names such as erase() and move().
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>

namespace tarnex {
namespace {

constexpr int kEscWaitMs = 25;  // how long a lone Esc waits to become part of a sequence
constexpr int kPrintTimeoutMs = 10000;
constexpr int kPrinterCheckTimeoutMs = 3000;
constexpr size_t kReadChunk = 4096;
// Only for a terminal that answers nothing, not even the device attributes that end the
// round. Counted from the start; only the first plot (and the end) can wait for it.
constexpr int kQueryTimeoutMs = 1000;

// tmux and GNU screen: terminals inside a terminal.
bool InsideMultiplexer() {
  return std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr;
}

// Terminals of the kitty keyboard protocol (kitty, foot, WezTerm, Ghostty...) answer this
// query and take none of the xterm modes; there keys are asked for disambiguated (Ctrl+Enter,
// Alt+letter, a lone Esc), pushed on the terminal's stack of modes and popped again.
constexpr char kKittyKeysQuery[] = "\x1b[?u";
constexpr char kKittyModesOn[] = "\x1b[>1u";
constexpr char kKittyModesOff[] = "\x1b[<u";

// Asked once at start-up; the answers are sorted out of the input by `collector_` as they
// come (see startup_query.h).
std::vector<std::string> StartupQueries() {
  std::vector<std::string> queries = GraphicsQueries(InsideMultiplexer());  // how to draw graphics
  queries.push_back(kKittyKeysQuery);
  return queries;
}

// xterm: Alt sends Esc before the key instead of setting the 8th bit (the user's setting is
// saved and put back). xterm and tmux: Ctrl+Enter and Ctrl+Backspace come as modified keys.
constexpr char kXtermModesOn[] = "\x1b[?1036s\x1b[?1036h\x1b[>4;1m";
constexpr char kXtermModesOff[] = "\x1b[>4m\x1b[?1036r";

// The terminfo entry to drive the terminal with. Where COLORTERM says the terminal takes
// direct colour but TERM names a palette entry, the direct-colour variant of that entry (of
// ncurses-term), so that the VGA colours can be sent as they are; otherwise TERM's own.
std::vector<std::string> TerminalTypes() {
  std::vector<std::string> types;
  const char* colorterm = std::getenv("COLORTERM");
  const char* term = std::getenv("TERM");
  if (colorterm && term && (std::strcmp(colorterm, "truecolor") == 0 ||
                            std::strcmp(colorterm, "24bit") == 0)) {
    std::string base = term;
    for (const char* suffix : {"-256color", "-truecolor", "-24bit", "-direct"}) {
      size_t at = base.rfind(suffix);
      if (at != std::string::npos && at + std::strlen(suffix) == base.size()) base.erase(at);
    }
    if (base == "xterm-kitty") base = "kitty";
    types.push_back(base + "-direct");
    if (base.rfind("xterm", 0) == 0 && base != "xterm") types.push_back("xterm-direct");
  }
  types.emplace_back();  // TERM's own
  return types;
}

// Everything a signal handler needs to give the terminal back, using only
// async-signal-safe calls.
struct Restore {
  volatile sig_atomic_t armed = 0;
  termios saved{};
  char bytes[512] = {};
  size_t length = 0;
  // To take the terminal back after a stop: the program's mode and what sets its screen up.
  termios program_mode{};
  char resume[512] = {};
  size_t resume_length = 0;
};
Restore g_restore;
volatile sig_atomic_t g_resized = 0;
int g_wake_fd[2] = {-1, -1};  // the SIGWINCH handler writes here to end a poll()

// Every signal whose default action ends the process, the real-time ones too.
std::vector<int> DeadlySignals() {
  std::vector<int> signals = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,   SIGSEGV, SIGABRT,
                              SIGBUS,  SIGFPE,  SIGILL,  SIGUSR1,   SIGUSR2, SIGALRM,
                              SIGPIPE, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
                              SIGTRAP, SIGPWR,  SIGSTKFLT, SIGIO};
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) signals.push_back(sig);
  return signals;
}

void WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
}

void RestoreTerminalNow() {
  if (!g_restore.armed) return;
  g_restore.armed = 0;
  WriteAll(STDOUT_FILENO, g_restore.bytes, g_restore.length);
  tcsetattr(STDIN_FILENO, TCSANOW, &g_restore.saved);
}

// Installed with SA_RESETHAND | SA_NODEFER: raising the signal again applies its default
// action (end, or end with a core dump) with the terminal already restored.
void OnDeadlySignal(int sig) {
  CleanUpForExit();
  RestoreTerminalNow();
  raise(sig);
}

void OnStop(int);

void InstallStopHandler() {
  struct sigaction stop {};
  stop.sa_handler = OnStop;
  stop.sa_flags = SA_RESTART;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, nullptr);
}

void WakeMainLoop() {
  if (g_wake_fd[1] >= 0) {
    ssize_t ignored = write(g_wake_fd[1], "w", 1);
    (void)ignored;
  }
}

// Ctrl+Z or a stop signal: the terminal is given back as it was (key modes included, or
// the shell would get modified-key sequences) before stopping, and taken again on continue,
// with a repaint of every cell.
void OnStop(int) {
  int saved_errno = errno;
  const bool ours = g_restore.armed;
  if (ours) {
    WriteAll(STDOUT_FILENO, g_restore.bytes, g_restore.length);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &g_restore.saved);
  }
  signal(SIGTSTP, SIG_DFL);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  raise(SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);  // stops here until continued
  InstallStopHandler();
  if (ours && g_restore.armed) {
    tcsetattr(STDIN_FILENO, TCSADRAIN, &g_restore.program_mode);
    WriteAll(STDOUT_FILENO, g_restore.resume, g_restore.resume_length);
    g_resized = 1;
    WakeMainLoop();
  }
  errno = saved_errno;
}

void OnResize(int) {
  int saved_errno = errno;
  g_resized = 1;
  WakeMainLoop();
  errno = saved_errno;
}

// A terminfo string without its padding marks ("$<5>"), which only delays matter for.
std::string WithoutPadding(const char* value) {
  std::string out;
  for (const char* p = value; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end) {
        p = end;
        continue;
      }
    }
    out.push_back(*p);
  }
  return out;
}

std::string Capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return "";
  return WithoutPadding(value);
}

std::string TerminalType() {
  const char* term = std::getenv("TERM");
  return term && *term ? term : "(unset)";
}

class TerminalBackend;
TerminalBackend* g_open_backend = nullptr;
void CloseAtExit();

class TerminalBackend final : public Backend {
 public:
  ~TerminalBackend() override { Close(); }

  bool Open(std::string* error);
  void Close();

  void Present(const TextScreen& screen) override;
  std::optional<KeyEvent> ReadKey(int timeout_ms) override;
  void Bell() override;
  void Tone(int freq_hz, int duration_ms) override {}  // a terminal cannot sound a tone
  LocalTime Now() override { return LocalNow(); }
  int64_t MonotonicMs() override { return MonotonicNowMs(); }
  void Sleep(int duration_ms) override { SleepMs(duration_ms); }
  ProgramResult RunProgram(const ProgramRequest& request) override;
  int PrinterStatus() override;
  int Print(const std::string& utf8_text) override;
  std::vector<std::string> DataDirectories() override { return ProgramDataDirectories(); }
  void SetGraphicsMode(bool graphics) override;
  void PresentGraphics(const GraphicsFrame& frame, PixelRect changed) override;

 private:
  struct Style {
    attr_t attrs = A_NORMAL;
    short pair = 0;
  };

  void InstallSignalHandlers();
  void RemoveSignalHandlers();
  void SetUpColours();
  void BuildRestoreBytes();
  void CheckSize();
  static bool EndsFromNotice(const KeyEvent& key);
  [[noreturn]] void EndFromNotice();
  void PaintCells();
  void PaintNotice();
  void AskToGrow();
  bool WaitForInput(int wait_ms);
  void TakeInput(std::string_view bytes);
  void AnswersComplete();
  void AwaitAnswers();
  void SettleGraphics();
  void LayOutGraphics();
  void FallBackToBraille();
  // The bytes that show `frame`; braille from here on when the picture cannot be made.
  std::string PictureBytes(const GraphicsFrame& frame, PixelRect changed);
  void Send(const std::string& bytes);
  void WriteModes(bool on);

  SCREEN* screen_ = nullptr;
  bool open_ = false;
  std::vector<int> deadly_signals_ = DeadlySignals();
  std::vector<struct sigaction> old_actions_;  // of deadly_signals_, then SIGWINCH
  struct sigaction old_stop_action_ {};
  bool handlers_installed_ = false;
  ColourDepth depth_ = ColourDepth::kNone;
  std::array<Style, 256> styles_{};
  TextScreen wanted_;  // the screen the program last presented
  TextScreen shown_;   // what the terminal shows of it
  bool have_wanted_ = false;
  bool shown_valid_ = false;
  int cursor_shown_ = -1;  // curs_set value last sent; -1 unknown
  bool too_small_ = false;
  KeyDecoder decoder_;
  // The key modes asked of the terminal while the program has it, and how to undo them.
  std::string modes_on_ = kXtermModesOn;
  std::string modes_off_ = kXtermModesOff;
  int64_t last_input_ms_ = 0;
  // The terminal's answers to StartupQueries(): input goes through the collector until the
  // round is complete; late answers of a terminal given up on are still taken out of the keys.
  ReplyCollector collector_;
  bool answers_complete_ = false;
  int64_t answers_due_ms_ = 0;  // the round is given up on after this
  // The graphics screen: how it is drawn (settled when first needed), and the last frame, to
  // draw again after a resize.
  bool graphics_settled_ = false;
  GraphicsKind graphics_kind_ = GraphicsKind::kBraille;
  CellPixels startup_cell_;
  GraphicsPresenter graphics_;
  bool graphics_mode_ = false;
  bool have_frame_ = false;
  std::vector<uint8_t> frame_pixels_;
  std::vector<uint8_t> frame_text_;
  std::array<std::array<uint8_t, 3>, 2> frame_palette_{};
};

void CloseAtExit() {
  if (g_open_backend) g_open_backend->Close();
}

bool TerminalBackend::Open(std::string* error) {
  auto fail = [&](const std::string& text) {
    if (error) *error = text;
    return false;
  };
  if (g_open_backend) return fail("the terminal is already in use");
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    return fail("standard input and output must be a terminal");
  // Cells are drawn as Unicode characters, which needs a UTF-8 character type. Only the
  // character type: the user's number format must not change how numbers read and print.
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  if (tcgetattr(STDIN_FILENO, &g_restore.saved) != 0) return fail("cannot read the terminal mode");
  if (pipe2(g_wake_fd, O_CLOEXEC | O_NONBLOCK) != 0) return fail("cannot create a pipe");
  decoder_.SetBackspaceByte(g_restore.saved.c_cc[VERASE]);
  // Before newterm(), so that ncurses keeps its own handlers out of the way.
  InstallSignalHandlers();

  use_env(TRUE);
  use_tioctl(TRUE);
  for (const std::string& type : TerminalTypes()) {
    screen_ = newterm(type.empty() ? nullptr : type.c_str(), stdout, stdin);
    // A direct-colour entry only where it really has the colours (a known name, RGB).
    if (screen_ && !type.empty() && (tigetflag("RGB") <= 0 || tigetnum("colors") < 0x1000000)) {
      endwin();
      delscreen(screen_);
      screen_ = nullptr;
    }
    if (screen_) break;
  }
  if (screen_ == nullptr) {
    RemoveSignalHandlers();
    return fail("cannot drive a terminal of type " + TerminalType());
  }
  set_term(screen_);
  if (Capability("cup").empty()) {  // a screen needs the cursor placed anywhere
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
    RemoveSignalHandlers();
    return fail("a terminal of type " + TerminalType() + " cannot place the cursor");
  }
  raw();
  nonl();
  noecho();
  keypad(stdscr, FALSE);  // keys are decoded from the raw bytes
  set_escdelay(kEscWaitMs);
  typeahead(-1);  // never postpone an update because keys wait: it might not come again
  intrflush(stdscr, FALSE);
  curs_set(0);
  cursor_shown_ = 0;
  SetUpColours();
  // Asked now, answered whenever: the first screen is painted without waiting.
  answers_complete_ = !SendQueries(STDOUT_FILENO, StartupQueries());
  answers_due_ms_ = MonotonicNowMs() + kQueryTimeoutMs;
  last_input_ms_ = MonotonicNowMs();

  open_ = true;
  g_open_backend = this;
  static bool exit_hook = false;
  if (!exit_hook) exit_hook = std::atexit(CloseAtExit) == 0;
  WriteModes(true);
  AskToGrow();
  CheckSize();  // builds the restore bytes and arms them
  return true;
}

void TerminalBackend::Close() {
  if (!open_) return;
  AwaitAnswers();  // or they would arrive at the shell's prompt
  if (graphics_mode_) Send(graphics_.Remove());
  open_ = false;
  g_open_backend = nullptr;
  g_restore.armed = 0;
  endwin();
  WriteModes(false);
  // Without an alternate screen the last screen (the goodbye box) would stay.
  if (Capability("rmcup").empty()) {
    std::string clear = Capability("clear");
    WriteAll(STDOUT_FILENO, clear.data(), clear.size());
  }
  delscreen(screen_);
  screen_ = nullptr;
  RemoveSignalHandlers();
}

void TerminalBackend::InstallSignalHandlers() {
  struct sigaction deadly {};
  deadly.sa_handler = OnDeadlySignal;
  deadly.sa_flags = SA_RESETHAND | SA_NODEFER;
  sigemptyset(&deadly.sa_mask);
  old_actions_.assign(deadly_signals_.size() + 1, {});
  for (size_t i = 0; i < deadly_signals_.size(); ++i) {
    sigaction(deadly_signals_[i], nullptr, &old_actions_[i]);
    // One the caller ignores (nohup, a pipeline) stays ignored.
    if (old_actions_[i].sa_handler != SIG_IGN) sigaction(deadly_signals_[i], &deadly, nullptr);
  }
  struct sigaction resize {};
  resize.sa_handler = OnResize;
  resize.sa_flags = SA_RESTART;
  sigemptyset(&resize.sa_mask);
  sigaction(SIGWINCH, &resize, &old_actions_.back());
  sigaction(SIGTSTP, nullptr, &old_stop_action_);
  if (old_stop_action_.sa_handler != SIG_IGN) InstallStopHandler();
  handlers_installed_ = true;
}

void TerminalBackend::RemoveSignalHandlers() {
  if (handlers_installed_) {
    for (size_t i = 0; i < deadly_signals_.size(); ++i)
      sigaction(deadly_signals_[i], &old_actions_[i], nullptr);
    sigaction(SIGWINCH, &old_actions_.back(), nullptr);
    sigaction(SIGTSTP, &old_stop_action_, nullptr);
    handlers_installed_ = false;
  }
  for (int& fd : g_wake_fd) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

void TerminalBackend::SetUpColours() {
  bool has = has_colors();
  if (has) start_color();
  depth_ = ChooseColourDepth(has, COLORS, COLOR_PAIRS);
  // With 8 colours the 64 combinations need pair 0 too: make it grey on black.
  if (depth_ == ColourDepth::kEight) assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  std::map<std::pair<int, int>, int> pairs;
  for (int a = 0; a < 256; ++a) {
    TerminalStyle s = StyleOf(static_cast<uint8_t>(a), depth_);
    Style& style = styles_[a];
    style.attrs =
        A_NORMAL | (s.bold ? A_BOLD : 0) | (s.blink ? A_BLINK : 0) | (s.reverse ? A_REVERSE : 0);
    if (s.foreground < 0) continue;
    if (depth_ == ColourDepth::kEight && s.foreground == COLOR_WHITE && s.background == COLOR_BLACK)
      continue;
    auto [it, fresh] =
        pairs.try_emplace({s.foreground, s.background}, static_cast<int>(pairs.size()) + 1);
    if (it->second >= COLOR_PAIRS) continue;  // more combinations than pairs: plain colours
    if (fresh) init_extended_pair(it->second, s.foreground, s.background);
    style.pair = static_cast<short>(it->second);
  }
}

void TerminalBackend::BuildRestoreBytes() {
  std::string bytes = Capability("sgr0") + Capability("cnorm");
  // An image of the graphics screen would outlive the program on some terminals.
  if (graphics_kind_ == GraphicsKind::kKitty)
    bytes = KittyDelete(GraphicsPresenter::kKittyImage) + bytes;
  if (Capability("rmcup").empty()) {
    bytes += Capability("clear");  // no alternate screen: leave none of ours behind
  } else {
    char* cup = tigetstr("cup");
    if (cup != nullptr && cup != reinterpret_cast<char*>(-1))
      bytes += WithoutPadding(tiparm(cup, LINES - 1, 0));
    bytes += Capability("rmcup");
  }
  bytes += modes_off_;
  if (!Capability("rmcup").empty()) bytes += "\r\n";
  std::string resume = Capability("smcup") + modes_on_;
  termios program_mode{};
  tcgetattr(STDIN_FILENO, &program_mode);
  // The signal handlers read these bytes; keep them out while they change.
  sigset_t all, old;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &old);
  g_restore.length = std::min(bytes.size(), sizeof g_restore.bytes);
  std::memcpy(g_restore.bytes, bytes.data(), g_restore.length);
  g_restore.resume_length = std::min(resume.size(), sizeof g_restore.resume);
  std::memcpy(g_restore.resume, resume.data(), g_restore.resume_length);
  g_restore.program_mode = program_mode;
  g_restore.armed = open_ ? 1 : 0;
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

// Takes the terminal's size and repaints every cell: after a resize, at the start and
// after a program has had the terminal.
void TerminalBackend::CheckSize() {
  g_resized = 0;
  int rows = LINES, cols = COLS;
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows = ws.ws_row;
    cols = ws.ws_col;
  }
  if (rows != LINES || cols != COLS) resize_term(rows, cols);
  too_small_ = rows < kRows || cols < kColumns;
  BuildRestoreBytes();
  clearok(curscr, TRUE);
  werase(stdscr);
  shown_valid_ = false;
  // The cursor may have been shown behind ncurses' back (a stop, a program): make its
  // state known again.
  curs_set(1);
  curs_set(0);
  cursor_shown_ = 0;
  if (too_small_) {
    PaintNotice();
  } else if (graphics_mode_) {
    wnoutrefresh(stdscr);
    doupdate();
    Send(graphics_.Remove());
    LayOutGraphics();
    if (have_frame_) {
      GraphicsFrame frame;
      frame.pixels = frame_pixels_.data();
      frame.text = frame_text_.data();
      frame.palette = frame_palette_;
      Send(PictureBytes(frame, {0, 0, GraphicsFrame::kWidth, GraphicsFrame::kHeight}));
    }
  } else if (have_wanted_) {
    PaintCells();
  } else {
    wnoutrefresh(stdscr);
    doupdate();
  }
}

void TerminalBackend::PaintCells() {
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const Cell& cell = wanted_.cells[r][c];
      if (shown_valid_ && cell == shown_.cells[r][c]) continue;
      wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), 0};
      cchar_t cc;
      setcchar(&cc, text, styles_[cell.attr].attrs, styles_[cell.attr].pair, nullptr);
      mvwadd_wch(stdscr, r, c, &cc);  // the bottom-right cell reports ERR, but is drawn
    }
  }
  const Cursor& cursor = wanted_.cursor;
  int visibility = cursor.visible ? 1 : 0;
  if (visibility != cursor_shown_) {
    curs_set(visibility);
    cursor_shown_ = visibility;
  }
  // A hidden cursor may stay wherever the last cell left it: no move to send.
  leaveok(stdscr, cursor.visible ? FALSE : TRUE);
  if (cursor.visible)
    wmove(stdscr, std::clamp(cursor.row, 1, kRows) - 1, std::clamp(cursor.column, 1, kColumns) - 1);
  wnoutrefresh(stdscr);
  doupdate();
  shown_ = wanted_;
  shown_valid_ = true;
}

// Most terminals open at 80x24 (and tmux's status line makes a 25-row window 24 rows): ask
// for the size needed with xterm's window-size request. Terminals that do not resize on
// request ignore it, and a resize that comes repaints the screen.
void TerminalBackend::AskToGrow() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return;
  if (ws.ws_row >= kRows && ws.ws_col >= kColumns) return;
  std::string request = "\x1b[8;" + std::to_string(std::max<int>(ws.ws_row, kRows)) + ";" +
                        std::to_string(std::max<int>(ws.ws_col, kColumns)) + "t";
  WriteAll(STDOUT_FILENO, request.data(), request.size());
}

void TerminalBackend::PaintNotice() {
  std::vector<std::string> lines = {
      "TARNEX needs a terminal of at least 80 columns by 25 rows.",
      "This one has " + std::to_string(COLS) + " columns by " + std::to_string(LINES) + " rows."};
  if (LINES < kRows && std::getenv("TMUX"))
    lines.push_back("In tmux the status line takes a row: hide it with  tmux set status off");
  lines.push_back("Please enlarge the window; the screen comes back at once.");
  lines.push_back("Esc, q or Ctrl+C ends TARNEX.");
  // Wrapped at blanks so that even a very narrow terminal shows all of it.
  std::vector<std::string> shown;
  for (const std::string& line : lines) {
    std::string rest = line;
    while (static_cast<int>(rest.size()) > COLS && COLS > 0) {
      size_t cut = rest.rfind(' ', static_cast<size_t>(COLS));
      if (cut == std::string::npos || cut == 0) cut = static_cast<size_t>(COLS);
      shown.push_back(rest.substr(0, cut));
      rest = rest.substr(rest[cut] == ' ' ? cut + 1 : cut);
    }
    shown.push_back(rest);
  }
  int top = std::max(0, (LINES - static_cast<int>(shown.size())) / 2);
  for (size_t i = 0; i < shown.size() && top + static_cast<int>(i) < LINES; ++i) {
    int col = std::max(0, (COLS - static_cast<int>(shown[i].size())) / 2);
    mvwaddnstr(stdscr, top + static_cast<int>(i), col, shown[i].c_str(), COLS - col);
  }
  if (cursor_shown_ != 0) curs_set(0);
  cursor_shown_ = 0;
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalBackend::Present(const TextScreen& screen) {
  wanted_ = screen;
  have_wanted_ = true;
  if (g_resized) {
    CheckSize();
    return;
  }
  if (!too_small_ && !graphics_mode_) PaintCells();
}

void TerminalBackend::Send(const std::string& bytes) {
  if (bytes.empty()) return;
  fflush(stdout);  // after whatever ncurses still holds
  WriteAll(STDOUT_FILENO, bytes.data(), bytes.size());
}

// Fits the picture to the terminal as it is now; the next present draws all of it.
void TerminalBackend::LayOutGraphics() {
  CellPixels cell = startup_cell_;
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0) {
    CellPixels told = CellPixelsOfArea(ws.ws_xpixel, ws.ws_ypixel, COLS, LINES);
    if (told.width > 0) cell = told;
  }
  try {
    graphics_.SetLayout(ChooseLayout(graphics_kind_, COLS, LINES, cell), depth_);
  } catch (const std::exception&) {
    FallBackToBraille();
  }
}

// A picture that cannot be made (no memory for it) gives way to braille: the program goes on.
void TerminalBackend::FallBackToBraille() {
  graphics_kind_ = GraphicsKind::kBraille;
  Send(graphics_.Remove());
  graphics_.SetLayout(ChooseLayout(graphics_kind_, COLS, LINES, startup_cell_), depth_);
}

std::string TerminalBackend::PictureBytes(const GraphicsFrame& frame, PixelRect changed) {
  try {
    return graphics_.Present(frame, changed);
  } catch (const std::exception&) {
    if (graphics_kind_ == GraphicsKind::kBraille) return "";
  }
  FallBackToBraille();
  try {
    return graphics_.Present(frame, {0, 0, GraphicsFrame::kWidth, GraphicsFrame::kHeight});
  } catch (const std::exception&) {
    return "";
  }
}

void TerminalBackend::SetGraphicsMode(bool graphics) {
  if (!open_) return;
  if (graphics) {
    SettleGraphics();
    graphics_mode_ = true;
    have_frame_ = false;
    LayOutGraphics();
    if (too_small_) return;  // the notice stays
    // The text goes; the picture comes with the first frame.
    werase(stdscr);
    if (cursor_shown_ != 0) curs_set(0);
    cursor_shown_ = 0;
    wnoutrefresh(stdscr);
    doupdate();
    return;
  }
  if (!graphics_mode_) return;
  graphics_mode_ = false;
  Send(graphics_.Remove());
  clearok(curscr, TRUE);
  werase(stdscr);
  shown_valid_ = false;
  cursor_shown_ = -1;
}

void TerminalBackend::PresentGraphics(const GraphicsFrame& frame, PixelRect changed) {
  if (!open_ || !graphics_mode_ || frame.pixels == nullptr) return;
  const size_t pixels = size_t{GraphicsFrame::kWidth} * GraphicsFrame::kHeight;
  frame_pixels_.assign(frame.pixels, frame.pixels + pixels);
  if (frame.text)
    frame_text_.assign(frame.text, frame.text + size_t{kColumns} * GraphicsFrame::kTextRows);
  else
    frame_text_.assign(size_t{kColumns} * GraphicsFrame::kTextRows, 0);
  frame_palette_ = frame.palette;
  have_frame_ = true;
  if (g_resized) {
    CheckSize();  // draws the whole frame at the new size
    return;
  }
  if (!too_small_) Send(PictureBytes(frame, changed));
}

// Sleeps in poll() until input, a resize or the end of wait_ms. False when nothing came.
bool TerminalBackend::WaitForInput(int wait_ms) {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_wake_fd[0], POLLIN, 0}};
  int ready = poll(fds, 2, wait_ms);
  if (ready < 0) return errno == EINTR;
  if (ready == 0) return false;
  if (fds[1].revents) {
    char drain[64];
    while (read(g_wake_fd[0], drain, sizeof drain) > 0) {
    }
  }
  if (fds[0].revents) {
    char buffer[kReadChunk];
    ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n > 0) {
      TakeInput(std::string_view(buffer, static_cast<size_t>(n)));
      last_input_ms_ = MonotonicNowMs();
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      raise(SIGHUP);  // the terminal has gone: end as a hang-up does, terminal restored
    }
  }
  return true;
}

// Input bytes: while answers may come, through the collector, which keeps them from the keys.
void TerminalBackend::TakeInput(std::string_view bytes) {
  if (answers_complete_ && !collector_.HasPending()) {
    decoder_.Feed(bytes);
    return;
  }
  collector_.Feed(bytes);
  decoder_.Feed(collector_.TakeTyped());
  if (!answers_complete_ && collector_.Done()) AnswersComplete();
}

// The round is complete: what the answers decide besides the graphics form.
void TerminalBackend::AnswersComplete() {
  answers_complete_ = true;
  if (FindCsiReply(collector_.SoFar(), '?', 'u') && modes_on_ != kKittyModesOn) {
    // The xterm modes were asked for meanwhile: undone, and the kitty ones asked instead.
    WriteModes(false);
    modes_on_ = kKittyModesOn;
    modes_off_ = kKittyModesOff;
    WriteModes(true);
  }
  BuildRestoreBytes();
}

// Waits for the answers still due, at most until the round is given up on.
void TerminalBackend::AwaitAnswers() {
  if (answers_complete_) return;
  AwaitReplies(STDIN_FILENO, collector_, answers_due_ms_);
  decoder_.Feed(collector_.TakeTyped());
  last_input_ms_ = MonotonicNowMs();
  if (collector_.Done()) AnswersComplete();
}

// The graphics form and the cell size, from the answers: decided at the first plot, after
// waiting there for what has not yet come.
void TerminalBackend::SettleGraphics() {
  if (graphics_settled_) return;
  AwaitAnswers();
  graphics_settled_ = true;
  graphics_kind_ = ChooseGraphicsKind(collector_.SoFar(), InsideMultiplexer());
  startup_cell_ = CellPixelsFrom(collector_.SoFar(), COLS, LINES);
  BuildRestoreBytes();  // a kitty image is deleted at exit
}

std::optional<KeyEvent> TerminalBackend::ReadKey(int timeout_ms) {
  const int64_t deadline = MonotonicNowMs() + std::max(timeout_ms, 0);
  for (;;) {
    if (g_resized) CheckSize();
    // Keys typed while the notice shows are dropped: nobody can see what they would do.
    // Only the keys the notice names act: they end the program.
    while (auto key = decoder_.Next()) {
      if (!too_small_) return key;
      if (EndsFromNotice(*key)) EndFromNotice();
    }
    int64_t now = MonotonicNowMs();
    int64_t until = deadline;
    if (collector_.HasPending()) {
      // Kept back as the possible start of an answer: a lone Esc is a key after the usual
      // wait, the start of an answer waits while answers are due.
      int64_t due = last_input_ms_ + kEscWaitMs;
      if (collector_.PendingLooksLikeReply() && !answers_complete_)
        due = std::max(due, answers_due_ms_);
      if (now >= due) {
        decoder_.Feed(collector_.FlushPending());
        continue;
      }
      until = std::min(until, due);
    }
    if (decoder_.Incomplete()) {
      int64_t rest_due = last_input_ms_ + kEscWaitMs;
      if (now >= rest_due) {
        auto key = decoder_.Flush();
        if (key && !too_small_) return key;
        if (key && EndsFromNotice(*key)) EndFromNotice();
        continue;
      }
      until = std::min(until, rest_due);
    }
    bool got = WaitForInput(static_cast<int>(std::max<int64_t>(0, until - now)));
    if (!got && MonotonicNowMs() >= deadline &&
        !(decoder_.Incomplete() && MonotonicNowMs() >= last_input_ms_ + kEscWaitMs))
      return std::nullopt;
  }
}

// Esc, q and Ctrl+C: a way out for whoever cannot make the terminal larger.
bool TerminalBackend::EndsFromNotice(const KeyEvent& key) {
  return key.ch == 27 || key.ch == 'q' || key.ch == 'Q' || key.ch == 3;
}

// Ends as Quit to DOS does: terminal restored, status 0. Nothing of the run is on disk
// unsaved, since files are written within one command.
void TerminalBackend::EndFromNotice() {
  Close();
  CleanUpForExit();
  std::exit(0);
}

void TerminalBackend::Bell() { beep(); }


ProgramResult TerminalBackend::RunProgram(const ProgramRequest& request) {
  const bool hand_over = open_ && !request.capture_output;
  if (hand_over) {
    AwaitAnswers();  // they belong to us, not to the program
    def_prog_mode();
    endwin();
    WriteModes(false);
    g_restore.armed = 0;  // the terminal is the program's now, in its normal state
    WriteAll(STDOUT_FILENO, request.banner.data(), request.banner.size());
  }
  const int64_t start = MonotonicNowMs();
  ChildRun run = RunChild(request);
  const int64_t elapsed = MonotonicNowMs() - start;
  if (hand_over) {
    WriteModes(true);
    reset_prog_mode();
    decoder_.Reset();
    CheckSize();  // the size may have changed meanwhile; repaints every cell
  }
  return ProgramResult{run.status, run.output, elapsed};
}

void TerminalBackend::WriteModes(bool on) {
  const std::string& modes = on ? modes_on_ : modes_off_;
  WriteAll(STDOUT_FILENO, modes.data(), modes.size());
}

int TerminalBackend::PrinterStatus() {
  return SpoolerStatus({"lp"}, {"lpstat", "-r"}, kPrinterCheckTimeoutMs);
}

int TerminalBackend::Print(const std::string& utf8_text) {
  return SpoolText(utf8_text, {"lp"}, kPrintTimeoutMs);
}

}  // namespace

std::unique_ptr<Backend> OpenTerminalBackend(std::string* error) {
  auto backend = std::make_unique<TerminalBackend>();
  if (!backend->Open(error)) return nullptr;
  return backend;
}

}  // namespace tarnex
