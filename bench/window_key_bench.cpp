// The window back end's two figures: how long one key press takes to reach the screen (from
// the key event sent to the X server until the changed picture has been handed to it), the
// memory the program takes at two window sizes, and the CPU it uses while it sits at the main
// menu for 60 seconds. Runs on $DISPLAY,
// or on a private Xvfb when none is set.
//   window_key_bench [PRESSES] [IDLE_SECONDS]
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "backends/window/window.h"
#include "console/console.h"
#include "help/help_viewer.h"
#include "session/session.h"
#include "shell/main_loop.h"

// Last: Xlib's macros (Complex, CurrentTime) would clash with the program's names.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

int64_t NowUs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1000000 + ts.tv_nsec / 1000;
}

double CpuSeconds() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_utime.tv_sec + ru.ru_stime.tv_sec + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

double ResidentMb() {
  FILE* status = std::fopen("/proc/self/status", "r");
  char line[256];
  long kb = 0;
  while (status && std::fgets(line, sizeof line, status))
    if (std::sscanf(line, "VmRSS: %ld", &kb) == 1) break;
  if (status) std::fclose(status);
  return kb / 1024.0;
}

// Counts the frames the window back end has shown: a present returns once the picture has
// gone to the display server.
class Counting final : public tarnex::Backend {
 public:
  explicit Counting(tarnex::Backend& inner) : inner_(inner) {}
  std::atomic<int> frames{0};
  std::atomic<int64_t> last_frame_us{0};

  void Present(const tarnex::TextScreen& s) override {
    inner_.Present(s);
    Shown();
  }
  void PresentGraphics(const tarnex::GraphicsFrame& f, tarnex::PixelRect r) override {
    inner_.PresentGraphics(f, r);
    Shown();
  }
  std::optional<tarnex::KeyEvent> ReadKey(int t) override { return inner_.ReadKey(t); }
  void Bell() override { inner_.Bell(); }
  void Tone(int f, int d) override { inner_.Tone(f, d); }
  tarnex::LocalTime Now() override { return inner_.Now(); }
  int64_t MonotonicMs() override { return inner_.MonotonicMs(); }
  void Sleep(int d) override { inner_.Sleep(d); }
  tarnex::ProgramResult RunProgram(const tarnex::ProgramRequest& r) override {
    return inner_.RunProgram(r);
  }
  int PrinterStatus() override { return inner_.PrinterStatus(); }
  int Print(const std::string& t) override { return inner_.Print(t); }
  std::vector<std::string> DataDirectories() override { return inner_.DataDirectories(); }
  void SetGraphicsMode(bool g) override { inner_.SetGraphicsMode(g); }

 private:
  void Shown() {
    last_frame_us = NowUs();
    ++frames;
  }
  tarnex::Backend& inner_;
};

Window FindWindow(Display* d, Window w, const char* name) {
  char* title = nullptr;
  if (XFetchName(d, w, &title) && title) {
    bool match = std::strcmp(title, name) == 0;
    XFree(title);
    if (match) return w;
  }
  Window root, parent, *children = nullptr;
  unsigned n = 0;
  Window found = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &n)) {
    for (unsigned k = 0; k < n && !found; ++k) found = FindWindow(d, children[k], name);
    if (children) XFree(children);
  }
  return found;
}

void SendKey(Display* d, Window w, KeySym sym) {
  XKeyEvent e{};
  e.display = d;
  e.window = w;
  e.root = DefaultRootWindow(d);
  e.time = CurrentTime;
  e.same_screen = True;
  e.keycode = XKeysymToKeycode(d, sym);
  e.type = KeyPress;
  XSendEvent(d, w, True, KeyPressMask, reinterpret_cast<XEvent*>(&e));
  e.type = KeyRelease;
  XSendEvent(d, w, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&e));
  XFlush(d);
}

pid_t StartXvfb() {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1200x24", "-nolisten",
           "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  char number[16] = {};
  ssize_t n = read(fds[0], number, sizeof number - 1);
  close(fds[0]);
  if (n <= 0) return -1;
  setenv("DISPLAY", (":" + std::string(number, std::strcspn(number, "\n"))).c_str(), 1);
  return pid;
}

}  // namespace

int main(int argc, char** argv) {
  const int presses = argc > 1 ? std::atoi(argv[1]) : 200;
  const int idle_s = argc > 2 ? std::atoi(argv[2]) : 60;
  pid_t xvfb = 0;
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    xvfb = StartXvfb();
    if (xvfb <= 0) {
      std::printf("window_key_bench: no display and no Xvfb: skipped\n");
      return 0;
    }
  }
  std::string error;
  auto window = tarnex::OpenWindowBackend(&error);
  if (!window) {
    std::printf("window_key_bench: %s: skipped\n", error.c_str());
    if (xvfb > 0) kill(xvfb, SIGTERM);
    return 0;
  }
  Counting backend(*window);

  std::thread driver([&] {
    Display* d = XOpenDisplay(nullptr);
    Window w = 0;
    for (int k = 0; k < 100 && !w; ++k, usleep(20000)) w = FindWindow(d, DefaultRootWindow(d), "TARNEX 3.2");
    while (backend.frames == 0) usleep(10000);
    usleep(500000);
    XSetInputFocus(d, w, RevertToParent, CurrentTime);
    XSync(d, False);
    usleep(200000);
    std::vector<double> ms;
    for (int k = 0; k < presses; ++k) {
      int before = backend.frames;
      int64_t sent = NowUs();
      SendKey(d, w, k % 2 ? XK_Left : XK_Right);  // the next menu column and back
      int64_t limit = sent + 2000000;
      while (backend.frames == before && NowUs() < limit) usleep(100);
      if (backend.frames != before) ms.push_back((backend.last_frame_us - sent) / 1000.0);
      usleep(40000);
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty())
      std::printf("key press to frame shown (main menu, next column, %zu of %d presses): "
                  "median %.2f ms, 95th percentile %.2f ms, worst %.2f ms\n",
                  ms.size(), presses, ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back());
    std::fflush(stdout);
    // Memory: at the size the window opens at, and made larger than the display (where no
    // window manager holds it to its largest size, as on a bare Xvfb).
    XWindowAttributes attributes{};
    XGetWindowAttributes(d, w, &attributes);
    std::printf("memory (resident) at %dx%d: %.1f MB\n", attributes.width, attributes.height,
                ResidentMb());
    XResizeWindow(d, w, 3000, 3000);
    XSync(d, False);
    usleep(1000000);
    XGetWindowAttributes(d, w, &attributes);
    std::printf("memory (resident) at %dx%d: %.1f MB\n", attributes.width, attributes.height,
                ResidentMb());
    XResizeWindow(d, w, 1280, 960);
    XSync(d, False);
    usleep(500000);
    std::fflush(stdout);
    double cpu0 = CpuSeconds();
    int64_t t0 = NowUs();
    sleep(static_cast<unsigned>(idle_s));
    double cpu = CpuSeconds() - cpu0;
    double wall = (NowUs() - t0) / 1e6;
    std::printf("idle at the main menu for %.0f s: %.3f s of CPU, %.4f %% of one core\n", wall, cpu,
                100.0 * cpu / wall);
    std::fflush(stdout);
    XCloseDisplay(d);
    if (xvfb > 0) kill(xvfb, SIGTERM);
    _exit(0);
  });
  auto console = std::make_unique<tarnex::Console>(backend);
  tarnex::InstallHelp(*console);
  auto session = std::make_unique<tarnex::Session>();
  tarnex::RunMainLoop(*session, *console);
  driver.join();
  return 0;
}
