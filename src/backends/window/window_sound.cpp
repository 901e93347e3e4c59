/*
 * Plays one square-wave tone at a time through an SDL audio device that the first tone opens. Tone
 * sets the wave under the device lock, and SDL's audio thread draws samples from it through
 * Callback and Fill. Idle closes the device after a stretch of silence, and a later Tone opens it
 * again. Idle and Tone must be given times from the same clock.
 */
#include "backends/window/window_sound.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace tarnex {
namespace {

constexpr int kLowestHz = 20;
constexpr int kCloseAfterMs = 3000;  // silence before the device is closed again

// Standard error goes to /dev/null while it lives: the sound libraries under SDL (ALSA above
// all) print their complaints there when a machine has no sound device, and a program
// without sound is silent, not noisy.
class QuietStandardError {
 public:
  QuietStandardError() {
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    // If no copy can be made, saved_ stays -1 and standard error is left as it was, since it could
    // not be put back.
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved_ >= 0) dup2(null, STDERR_FILENO);
    close(null);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

void SquareWave::Start(int freq, int duration_ms, int sample_rate) {
  freq_hz = freq;
  // The product needs 64 bits: 60000 ms at 44100 Hz is 2,646,000,000 before the division.
  samples_left = int64_t{std::max(duration_ms, 0)} * sample_rate / 1000;
  phase = 0;
}

void SquareWave::Fill(int16_t* out, int count, int sample_rate) {
  // Above half the sample rate a period would have fewer than two samples.
  const bool audible = freq_hz >= kLowestHz && freq_hz * 2 <= sample_rate;
  const double step = freq_hz / sample_rate;
  for (int k = 0; k < count; ++k) {
    if (samples_left <= 0 || !audible) {
      out[k] = 0;
      continue;
    }
    out[k] = phase < 0.5 ? kSquareAmplitude : static_cast<int16_t>(-kSquareAmplitude);
    phase += step;
    // One subtraction is enough, because an audible tone's step is at most 0.5.
    if (phase >= 1) phase -= 1;
    --samples_left;
  }
  // The loop counts down only samples that sound, so an inaudible tone's time is taken off here
  // and it still ends.
  if (!audible) samples_left = std::max<int64_t>(0, samples_left - count);
}

void WindowSound::Callback(void* self, uint8_t* stream, int bytes) {
  auto* sound = static_cast<WindowSound*>(self);
  sound->wave_.Fill(reinterpret_cast<int16_t*>(stream), bytes / 2, sound->sample_rate_);
}

bool WindowSound::Open() {
  if (device_) return true;
  if (failed_) return false;
  QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    failed_ = true;
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = sample_rate_;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;  // about 12 ms: a beep starts with the key that caused it
  want.callback = Callback;
  want.userdata = this;
  // SDL may choose another sample rate but converts the format and channel count itself.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!device_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    failed_ = true;
    return false;
  }
  // Stored before the device is unpaused, because Callback reads it from the audio thread.
  sample_rate_ = have.freq;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void WindowSound::Tone(int freq_hz, int duration_ms, int64_t now_ms) {
  if (!Open()) return;
  SDL_LockAudioDevice(device_);
  wave_.Start(freq_hz, duration_ms, sample_rate_);
  SDL_UnlockAudioDevice(device_);
  silent_from_ms_ = now_ms + std::max(duration_ms, 0);
}

int64_t WindowSound::Idle(int64_t now_ms) {
  if (!device_) return -1;
  // A 200 ms tone started at 1000 gives 4200 as the time of the next look.
  if (now_ms < silent_from_ms_ + kCloseAfterMs) return silent_from_ms_ + kCloseAfterMs;
  Close();
  return -1;
}

void WindowSound::Close() {
  if (!device_) return;
  QuietStandardError quiet;
  // Once this returns the callback no longer runs, so the object may be destroyed.
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace tarnex
