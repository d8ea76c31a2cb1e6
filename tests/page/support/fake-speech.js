// Speech at the platform boundary for the call tests: an init script that replaces the browser's
// speech recognition with a scripted one, counts audio samples played, and optionally gives the
// browser's speech synthesis a voice that records what it says.
//
// window.__speech.script is a list of steps, one per recognition started:
//   { text } delivers a result then ends; { error } fails then ends; { end: true } ends silently;
//   { hold: true } waits until aborted. A missing step holds.

function installFakeSpeech({ voices }) {
  const speech = { script: [], started: 0, aborted: 0, played: 0, samples: 0, spoken: [] };
  window.__speech = speech;
  class ScriptedRecognition {
    start() {
      speech.started++;
      const step = speech.script.shift() || { hold: true };
      if (step.hold) return;
      setTimeout(() => {
        if (this.gone) return;
        if (step.text !== undefined) {
          if (this.onresult) this.onresult({ results: [[{ transcript: step.text }]] });
        } else if (step.error && this.onerror) {
          this.onerror({ error: step.error });
        }
        if (this.onend) this.onend();
      }, 20);
    }
    stop() {}
    abort() {
      this.gone = true;
      speech.aborted++;
    }
  }
  window.SpeechRecognition = ScriptedRecognition;
  window.webkitSpeechRecognition = ScriptedRecognition;
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    speech.played++;
    speech.samples += this.buffer ? this.buffer.length : 0;
    if (!speech.firstSampleAt) speech.firstSampleAt = performance.now();
    return start.apply(this, args);
  };
  const synth = window.speechSynthesis;
  synth.getVoices = () => (voices ? [{ name: 'he', lang: 'he-IL' }] : []);
  synth.speak = (u) => {
    speech.spoken.push({ text: u.text, lang: u.lang });
    setTimeout(() => u.onend && u.onend(), 10);
  };
}

module.exports = { installFakeSpeech };
