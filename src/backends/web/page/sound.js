// Sound: the program's beeps and tones as square waves through Web Audio.
(function () {
  'use strict';
  let audio = null;

  // Browsers let a page sound only after a gesture: the audio is made ready (it takes a
  // while) once the menu is up, and the first key lets it sound.
  Page.makeAudio = function () {
    if (audio) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (Context) audio = new Context();
  };

  Page.startAudio = function () {
    Page.makeAudio();
    if (audio && audio.state === 'suspended') audio.resume();
  };

  Module.tarnexTone = function (freq, ms) {
    if (!audio || freq <= 0 || ms <= 0) return;
    const oscillator = audio.createOscillator();
    const gain = audio.createGain();
    oscillator.type = 'square';
    oscillator.frequency.value = freq;
    gain.gain.value = 0.08;
    oscillator.connect(gain);
    gain.connect(audio.destination);
    const start = audio.currentTime;
    oscillator.start(start);
    oscillator.stop(start + ms / 1000);
  };
})();
