/* Speaking an answer: Gemini's PCM audio through one audio context per call (playPcm16), or the
   browser's own voice (speakFallback). Both promises settle when speaking ends. */

import { apkB64d } from '../apk/index.js';

let ttsCtx = null;

// Samples of base64 16-bit little-endian PCM scaled to [-1, 1); a trailing odd byte is ignored.
function pcm16Samples(base64) {
  const bytes = apkB64d(base64);
  const out = new Float32Array(bytes.length >> 1);
  for (let i = 0; i < out.length; i++) {
    const u = bytes[2 * i] | (bytes[2 * i + 1] << 8);
    out[i] = (u >= 0x8000 ? u - 0x10000 : u) / 32768;
  }
  return out;
}

function audioContext() {
  if (!ttsCtx) {
    const Ctx = window.AudioContext || window.webkitAudioContext;
    ttsCtx = new Ctx();
  }
  return ttsCtx;
}

// Rejects when there is nothing to play (no whole sample) or the browser refuses the buffer.
export function playPcm16(base64, rate) {
  const samples = pcm16Samples(base64);
  const ctx = audioContext();
  const buffer = ctx.createBuffer(1, samples.length, rate);
  buffer.copyToChannel(samples, 0);
  const source = ctx.createBufferSource();
  source.buffer = buffer;
  source.connect(ctx.destination);
  return new Promise((resolve) => {
    source.onended = () => resolve();
    source.start();
  });
}

// Closes the call's audio context (hang-up); the next call makes a fresh one.
export function closeAudio() {
  const ctx = ttsCtx;
  ttsCtx = null;
  if (ctx) ctx.close().catch(() => {});
}

// Whether the browser can speak right now: speech synthesis with at least one voice.
export function canSpeak() {
  try {
    return 'speechSynthesis' in window && window.speechSynthesis.getVoices().length > 0;
  } catch (_) {
    return false;
  }
}

export function speakFallback(text) {
  return new Promise((resolve) => {
    try {
      const u = new SpeechSynthesisUtterance(text);
      u.lang = 'he-IL';
      u.onend = () => resolve();
      u.onerror = () => resolve();
      window.speechSynthesis.speak(u);
    } catch (_) {
      resolve();
    }
  });
}

export function cancelSpeech() {
  try {
    window.speechSynthesis.cancel();
  } catch (_) {
    // no speech synthesis: nothing to cancel
  }
}
