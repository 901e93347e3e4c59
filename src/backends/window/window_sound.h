// The speaker of the window back end: square waves through the desktop's audio. Without an
// audio device it stays silent and the program goes on as before.
#pragma once
#include <SDL2/SDL_audio.h>

#include <cstdint>

namespace tarnex {

// One tone being played: a square wave of freq_hz for a number of samples, then silence.
struct SquareWave {
  double freq_hz = 0;
  int64_t samples_left = 0;
  double phase = 0;  // 0..1 through the current period

  // Starts a tone at once, cutting off the one that sounds.
  void Start(int freq, int duration_ms, int sample_rate);
  // Fills `count` samples; silence (0) once the tone is over or for frequencies no speaker
  // could make.
  void Fill(int16_t* out, int count, int sample_rate);
};

constexpr int16_t kSquareAmplitude = 6000;

class WindowSound {
 public:
  ~WindowSound() { Close(); }
  // Starts a tone; opens the audio device when it is not open. Returns at once.
  void Tone(int freq_hz, int duration_ms, int64_t now_ms);
  // Closes the device once it has been silent for a while, so that an idle program keeps no
  // audio stream running. Returns the time of the next look, or -1 when none is needed.
  int64_t Idle(int64_t now_ms);
  void Close();

 private:
  static void Callback(void* self, uint8_t* stream, int bytes);
  bool Open();

  SDL_AudioDeviceID device_ = 0;
  int sample_rate_ = 44100;
  bool failed_ = false;  // no audio here: do not try again for every beep
  int64_t silent_from_ms_ = 0;
  SquareWave wave_;
};

}  // namespace tarnex
