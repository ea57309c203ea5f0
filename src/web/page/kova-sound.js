// The PC speaker: a square wave of about a quarter of a second. The program spaces the
// bells (its bell queue); the page sounds each one when it is told to.
import { storedSwitch } from './kova-storage.js';

const TONE_HZ = 880;
const TONE_SECONDS = 0.22;
// The audio output runs only while a tone sounds: it is suspended when the last one ends
// and resumed for the next, and after a few quiet seconds it is closed (a suspended one
// still costs a little), so that a page at rest costs nothing after its beeps.
const QUIET_MS = 3000;

export class Speaker {
  constructor() {
    this.context = null;
    this.sounding = 0;
    this.quietTimer = null;
    this.mutedSetting = storedSwitch('kova.silencio');
    this.muted = this.mutedSetting.on;
  }

  // Browsers let sound start only once the page has had a key press or a touch; the first
  // one makes the output, so that the first beep is not late.
  unlock() {
    if (this.context || this.unlocked) return;
    this.unlocked = true;
    if (this.open()) this.rest();
  }

  // A browser starts its sound service the first time one of its pages makes an audio
  // output, and the page's thread waits for it meanwhile: some 80 ms in a fresh Chromium,
  // against 5 ms once the service runs. An output made and closed at once while the
  // program waits pays that before the first key, which would otherwise hold up the keys
  // that follow it. It sounds nothing and is not kept (none is made where it cannot be
  // closed).
  warmUp() {
    const AudioContext = window.AudioContext || window.webkitAudioContext;
    if (this.context || this.unlocked || !AudioContext?.prototype.close) return;
    try {
      new AudioContext().close().catch(() => {});
    } catch (error) {
      // no sound output now; the first key tries again
    }
  }

  open() {
    const AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!this.context && AudioContext) this.context = new AudioContext();
    return this.context !== null;
  }

  setMuted(muted) {
    this.muted = muted;
    this.mutedSetting.set(muted);
  }

  // Sounds one tone now; false when muted or when the browser gives no sound yet.
  ring() {
    if (this.muted) return false;
    const activated = !navigator.userActivation || navigator.userActivation.hasBeenActive;
    if (!activated || !this.open()) return false;
    clearTimeout(this.quietTimer);
    const context = this.context;
    this.sounding++;
    const sound = () => {
      const start = context.currentTime;
      const oscillator = context.createOscillator();
      const gain = context.createGain();
      oscillator.type = 'square';
      oscillator.frequency.value = TONE_HZ;
      gain.gain.setValueAtTime(0, start);
      gain.gain.linearRampToValueAtTime(0.08, start + 0.005);
      gain.gain.setValueAtTime(0.08, start + TONE_SECONDS - 0.01);
      gain.gain.linearRampToValueAtTime(0, start + TONE_SECONDS);
      oscillator.connect(gain).connect(context.destination);
      oscillator.onended = () => {
        gain.disconnect();
        this.toneEnded();
      };
      oscillator.start(start);
      oscillator.stop(start + TONE_SECONDS);
    };
    context.resume().then(sound, () => this.toneEnded());
    return true;
  }

  toneEnded() {
    if (--this.sounding === 0) this.rest();
  }

  rest() {
    const context = this.context;
    if (context.state === 'running') context.suspend();
    clearTimeout(this.quietTimer);
    this.quietTimer = setTimeout(() => {
      if (this.sounding > 0 || this.context !== context) return;
      this.context = null;
      context.close();
    }, QUIET_MS);
  }

  // 'running' while a tone sounds, else 'suspended' (or 'none' without an output).
  state() {
    return this.context ? this.context.state : 'none';
  }
}
