// The window's tones: square waves of the asked frequency and length.
#include "backends/window/window_sound.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarnex {
namespace {

TEST(WindowSoundTest, ToneIsASquareWaveOfItsFrequencyAndDuration) {
  struct Case {
    int freq_hz, duration_ms, rate;
  };
  for (const Case& c : {Case{800, 250, 44100}, Case{440, 500, 48000}, Case{37, 100, 44100},
                        Case{3000, 55, 22050}}) {
    SquareWave wave;
    wave.Start(c.freq_hz, c.duration_ms, c.rate);
    // The second is longer than every tone in the table, so the buffer also holds the silence that
    // must follow.
    std::vector<int16_t> out(static_cast<size_t>(c.rate));  // one second, in pieces
    // The wave has to carry its phase from one call to the next, or extra edges would appear at
    // the joints. At 44100 the last piece is only 68 samples long.
    for (size_t at = 0; at < out.size(); at += 512)
      wave.Fill(out.data() + at, static_cast<int>(std::min<size_t>(512, out.size() - at)), c.rate);
    int sounding = 0, rises = 0;
    for (size_t k = 0; k < out.size(); ++k) {
      ASSERT_TRUE(out[k] == 0 || out[k] == kSquareAmplitude || out[k] == -kSquareAmplitude);
      if (out[k] != 0) ++sounding;
      // Only a step straight from low to high counts, so the start of the tone is not a rise: 200
      // periods of 800 Hz give about 199, which the tolerance of 1.5 below allows for.
      if (k > 0 && out[k - 1] == -kSquareAmplitude && out[k] == kSquareAmplitude) ++rises;
    }
    // Integer division drops a part sample: 55 ms at 22050 is 1212.75 and gives 1212.
    const int expected_samples = c.duration_ms * c.rate / 1000;
    EXPECT_EQ(sounding, expected_samples) << c.freq_hz;
    // One rise a period, the first period starting high.
    const double periods = c.freq_hz * c.duration_ms / 1000.0;
    EXPECT_NEAR(rises, periods, 1.5) << c.freq_hz;
    for (size_t k = static_cast<size_t>(expected_samples); k < out.size(); ++k) ASSERT_EQ(out[k], 0);
  }
}

TEST(WindowSoundTest, NewToneCutsOffTheOneSoundingAndSilentFrequenciesMakeNothing) {
  SquareWave wave;
  std::vector<int16_t> out(4410);
  wave.Start(800, 1000, 44100);
  wave.Fill(out.data(), 100, 44100);
  // The first tone still has 44000 samples to go. None may be added to the new one, which lasts 50
  // * 44100 / 1000 = 2205.
  wave.Start(400, 50, 44100);
  wave.Fill(out.data(), static_cast<int>(out.size()), 44100);
  int sounding = 0;
  for (int16_t s : out) sounding += s != 0;
  EXPECT_EQ(sounding, 2205);
  for (int freq : {0, 5, 30000}) {
    // 100 ms are 4410 samples, exactly the buffer, so one call uses up the tone. `Fill` must write
    // the zeros itself, since the buffer still holds the tone before.
    wave.Start(freq, 100, 44100);
    wave.Fill(out.data(), static_cast<int>(out.size()), 44100);
    for (int16_t s : out) ASSERT_EQ(s, 0) << freq;
    EXPECT_EQ(wave.samples_left, 0) << freq;  // its time passes all the same
  }
}

}  // namespace
}  // namespace tarnex
