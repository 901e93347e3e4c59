#include "backends/web/web.h"

#include <emscripten.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "backends/shared/program_title.h"
#include "backends/shared/screen_news.h"
#include "backends/shared/system_clock.h"
#include "backends/shared/text_picture.h"
#include "backends/web/web_keys.h"
#include "backends/web/web_store.h"

// The page's side of each call (the scripts in page/).
EM_JS(void, tarnex_web_blit, (const uint32_t* pixels, int stride, int x, int y, int w, int h),
      { Module.tarnexBlit(pixels, stride, x, y, w, h); });
EM_JS(void, tarnex_web_set_height, (int height), { Module.tarnexSetHeight(height); });
EM_JS(int, tarnex_web_take_key, (char* buffer, int size), {
  return Module.tarnexTakeKey(buffer, size);
});
// The program waits for the page (Asyncify) only in tarnex_web_wait here and in
// tarnex_web_store_file (web_store.cpp: a save waits until the browser's store has the file).
// A wait for a key (for_key) ends early when one comes; a sleep does not.
EM_ASYNC_JS(void, tarnex_web_wait, (int ms, bool for_key), { await Module.tarnexWait(ms, for_key); });
EM_JS(void, tarnex_web_tone, (int freq_hz, int duration_ms), {
  Module.tarnexTone(freq_hz, duration_ms);
});
EM_JS(void, tarnex_web_print, (const char* utf8), { Module.tarnexPrint(UTF8ToString(utf8)); });
EM_JS(void, tarnex_web_set_unsaved, (bool unsaved), { Module.tarnexSetUnsaved(unsaved); });
// The screen's text rows, and what is news in them, each a line.
EM_JS(void, tarnex_web_text, (const char* rows, const char* news), {
  Module.tarnexText(UTF8ToString(rows), UTF8ToString(news));
});
EM_JS(void, tarnex_web_title, (const char* title), { Module.tarnexTitle(UTF8ToString(title)); });

namespace tarnex {
namespace {

constexpr int kBellHz = 800;
constexpr int kBellMs = 250;
// A program that only polls for keys still lets the page run this often.
constexpr int kPollYieldMs = 50;

class WebBackend final : public Backend {
 public:
  explicit WebBackend(std::function<bool()> unsaved) : unsaved_(std::move(unsaved)) {
    tarnex_web_set_height(kTextPixelHeight);
    KeepFilesInBrowserStore();
  }

  void Present(const TextScreen& screen) override {
    wanted_ = screen;
    if (graphics_) return;
    DrawCells(false);
    ShareText(CellsOf(screen), ScreenNews(told_screen_, screen));
    told_screen_ = screen;
  }
  std::optional<KeyEvent> ReadKey(int timeout_ms) override;
  void Bell() override { tarnex_web_tone(kBellHz, kBellMs); }
  void Tone(int freq_hz, int duration_ms) override { tarnex_web_tone(freq_hz, duration_ms); }
  LocalTime Now() override { return LocalNow(); }
  int64_t MonotonicMs() override { return MonotonicNowMs(); }
  void Sleep(int duration_ms) override {
    tarnex_web_wait(std::max(duration_ms, 0), false);
    last_yield_ms_ = MonotonicNowMs();
  }
  ProgramResult RunProgram(const ProgramRequest& request) override { return {}; }
  std::string ProgramsUnavailable() override { return "in the browser"; }
  // The print view is always there to take a job.
  int PrinterStatus() override { return 0; }
  int Print(const std::string& utf8_text) override {
    tarnex_web_print(utf8_text.c_str());
    return 0;
  }
  std::vector<std::string> DataDirectories() override { return {kWebDataDirectory}; }
  void SetGraphicsMode(bool graphics) override;
  void PresentGraphics(const GraphicsFrame& frame, PixelRect changed) override;
  void ShowProgramName(const std::string& name) override {
    tarnex_web_title(ProgramTitle(name).c_str());
  }

 private:
  // The text rows to the page, when they or the news changed.
  void ShareText(const CellRows& rows, const std::vector<std::string>& news) {
    std::string text = RowsText(rows);
    if (text == told_text_ && news.empty()) return;
    told_text_ = text;
    std::string lines;
    for (const std::string& line : news) lines += line + "\n";
    tarnex_web_text(text.c_str(), lines.c_str());
  }
  void DrawCells(bool all) {
    Blit(text_.Draw(wanted_, TextPicture::PhaseAt(MonotonicNowMs()), picture_.data(),
                    GraphicsFrame::kWidth, all));
  }
  void Blit(const std::vector<PixelRect>& regions) {
    for (const PixelRect& r : regions)
      tarnex_web_blit(picture_.data(), GraphicsFrame::kWidth, r.x, r.y, r.width, r.height);
  }
  std::optional<KeyEvent> TakeKey();
  void TellUnsaved() {
    const bool now = unsaved_ && unsaved_();
    if (now != told_unsaved_) tarnex_web_set_unsaved(now);
    told_unsaved_ = now;
  }

  std::vector<uint32_t> picture_ =
      std::vector<uint32_t>(size_t{GraphicsFrame::kWidth} * GraphicsFrame::kHeight, 0);
  bool graphics_ = false;
  TextScreen wanted_;
  TextPicture text_;
  int64_t last_yield_ms_ = 0;
  TextScreen told_screen_;  // the text screen the page was last told of
  CellRows told_rows_;      // the same for the text of the graphics screen
  std::string told_text_;
  std::function<bool()> unsaved_;
  bool told_unsaved_ = false;
};

std::optional<KeyEvent> WebBackend::TakeKey() {
  char name[64];
  for (;;) {
    int bits = tarnex_web_take_key(name, sizeof name);
    if (bits < 0) return std::nullopt;
    if (auto key = KeyFromBrowser(name, bits)) return key;
  }
}

std::optional<KeyEvent> WebBackend::ReadKey(int timeout_ms) {
  int64_t now = MonotonicNowMs();
  const int64_t deadline = now + std::max(timeout_ms, 0);
  if (timeout_ms > 0) TellUnsaved();
  for (;;) {
    if (auto key = TakeKey()) return key;
    now = MonotonicNowMs();
    if (!graphics_ && text_.Stale(TextPicture::PhaseAt(now))) DrawCells(false);
    if (now >= deadline) {
      // Keys reach the page only while the program waits: a long run of polls waits a little.
      if (now - last_yield_ms_ >= kPollYieldMs) {
        tarnex_web_wait(0, true);
        last_yield_ms_ = MonotonicNowMs();
        if (auto key = TakeKey()) return key;
      }
      return std::nullopt;
    }
    int64_t until = deadline;
    int64_t blink = graphics_ ? -1 : text_.NextBlinkMs(now);
    if (blink >= 0) until = std::min(until, blink);
    tarnex_web_wait(static_cast<int>(std::max<int64_t>(1, until - now)), true);
    last_yield_ms_ = MonotonicNowMs();
  }
}

void WebBackend::SetGraphicsMode(bool graphics) {
  if (graphics == graphics_) return;
  graphics_ = graphics;
  std::fill(picture_.begin(), picture_.end(), 0);
  text_.Forget();
  told_rows_.clear();
  tarnex_web_set_height(graphics_ ? GraphicsFrame::kHeight : kTextPixelHeight);
  if (!graphics_) DrawCells(true);
}

void WebBackend::PresentGraphics(const GraphicsFrame& frame, PixelRect changed) {
  if (!graphics_ || frame.pixels == nullptr || changed.empty()) return;
  PaintFrame(frame, changed, picture_.data());
  Blit({changed});
  CellRows rows = CellsOf(frame);
  ShareText(rows, ScreenNews(told_rows_, rows));
  told_rows_ = std::move(rows);
}

}  // namespace

std::unique_ptr<Backend> OpenWebBackend(std::function<bool()> unsaved) {
  return std::make_unique<WebBackend>(std::move(unsaved));
}

}  // namespace tarnex
