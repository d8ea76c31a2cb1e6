/* Capturing one utterance on the desktop: the browser's speech recognition (desktopListen) and,
   during a call when recognition fails or hears nothing, a six-second recording that Gemini
   transcribes (recordGemini), only when a Gemini key is stored. Dictation shares the helpers. The text is delivered through window.onVoiceResult, the same
   callback a device bridge uses.

   Capture guard: desktopVoiceEpoch rises at every listen and at hang-up; a capture acts only
   under the epoch it started with. */

import { blobBase64 } from '../apk/index.js';
import { failureText } from '../failure-text.js';
import { getModel, hasKey, loadKey } from '../gateway/index.js';
import { captureGaveUp } from './hooks.js';
import { transcribe } from './gemini-audio.js';
import { callActive } from './state.js';
import { retry, setCallStatus } from './status.js';

const RECORD_MS = 6000;
const NO_RECOGNITION = 'זיהוי דיבור אינו זמין';
const NO_MIC = 'אין גישה למיקרופון: ';
const NO_RECORDING = 'הקלטה לא זמינה: ';
const RECORDING = 'מקליט 6 שניות – דבר עכשיו';
const TRANSCRIBING = 'מתמלל את ההקלטה…';
const NO_GEMINI_KEY =
  'הדיבור לא זוהה, ותמלול הקלטה דורש מפתח Gemini שאינו שמור. אפשר לנסות שוב או לשמור מפתח בצ׳אט של גימיני.';

let recog = null;
let desktopVoiceEpoch = 0;
let desktopStream = null;
let desktopRecorder = null;
let desktopTimer = 0;

/* ---------- helpers ---------- */

export function stopTracks(stream) {
  for (const t of stream.getTracks()) t.stop();
}

export function microphone() {
  return navigator.mediaDevices.getUserMedia({ audio: true });
}

export function recognitionClass() {
  return window.SpeechRecognition || window.webkitSpeechRecognition || null;
}

function deliver(text) {
  window.onVoiceResult(text);
}

export function firstTranscript(event) {
  const alt = event && event.results && event.results[0] && event.results[0][0];
  return alt && typeof alt.transcript === 'string' ? alt.transcript : '';
}

/* ---------- speech recognition ---------- */

// Recognition failed or stopped hearing nothing: in a call the recording takes over when a
// Gemini key can transcribe it (no recording goes out without one); outside a call the phone
// panel hears about it.
function recognitionGaveUp(epoch, message) {
  if (!callActive) captureGaveUp(message);
  else if (hasKey('gemini')) recordGemini(epoch);
  else retry(NO_GEMINI_KEY);
}

function startRecognition(Recognition, epoch) {
  const r = new Recognition();
  recog = r;
  r.lang = 'he-IL';
  r.interimResults = false;
  let done = false;
  r.onresult = (e) => {
    done = true;
    deliver(firstTranscript(e));
  };
  r.onerror = () => {
    if (epoch !== desktopVoiceEpoch || done) return;
    done = true;
    recognitionGaveUp(epoch, NO_RECOGNITION);
  };
  r.onend = () => {
    if (done || epoch !== desktopVoiceEpoch) return;
    done = true;
    recognitionGaveUp(epoch, null);
  };
  r.start();
}

export async function desktopListen() {
  const epoch = ++desktopVoiceEpoch;
  try {
    const stream = await microphone();
    stopTracks(stream);
    if (epoch !== desktopVoiceEpoch) return;
    const Recognition = recognitionClass();
    if (Recognition) startRecognition(Recognition, epoch);
    else recognitionGaveUp(epoch, NO_RECOGNITION);
  } catch (e) {
    if (callActive) retry(NO_MIC + failureText(e));
    else captureGaveUp(failureText(e));
  }
}

/* ---------- recording and transcription ---------- */

async function transcribeRecording(epoch, recorder, stream, chunks) {
  stopTracks(stream);
  if (desktopRecorder === recorder) {
    desktopRecorder = null;
    desktopStream = null;
  }
  if (epoch !== desktopVoiceEpoch || !callActive) return;
  try {
    setCallStatus(TRANSCRIBING);
    const mime = recorder.mimeType || (chunks[0] && chunks[0].type) || '';
    const data = await blobBase64(new Blob(chunks, { type: mime }));
    const text = await transcribe(await loadKey('gemini'), getModel('gemini'), mime, data);
    if (epoch === desktopVoiceEpoch && callActive) deliver(text);
  } catch (e) {
    if (callActive) retry(failureText(e));
  }
}

export async function recordGemini(epoch) {
  let stream = null;
  try {
    stream = await microphone();
    if (epoch !== desktopVoiceEpoch || !callActive) {
      stopTracks(stream);
      return;
    }
    const recorder = new MediaRecorder(stream);
    const chunks = [];
    recorder.ondataavailable = (e) => {
      if (e.data && e.data.size) chunks.push(e.data);
    };
    recorder.onstop = () => transcribeRecording(epoch, recorder, stream, chunks);
    recorder.start();
    desktopStream = stream;
    desktopRecorder = recorder;
    setCallStatus(RECORDING);
    desktopTimer = setTimeout(() => {
      if (recorder.state === 'recording') recorder.stop();
    }, RECORD_MS);
  } catch (e) {
    if (stream && stream !== desktopStream) stopTracks(stream);
    if (callActive) retry(NO_RECORDING + failureText(e));
  }
}

/* ---------- hang-up ---------- */

// Cancels any capture in progress; a running recorder stops without starting a transcription.
export function stopDesktopRecording() {
  desktopVoiceEpoch++;
  clearTimeout(desktopTimer);
  const recorder = desktopRecorder;
  if (recorder) {
    recorder.onstop = null;
    if (recorder.state === 'recording') recorder.stop();
  }
  if (desktopStream) stopTracks(desktopStream);
  desktopStream = null;
  desktopRecorder = null;
}

export function abortRecognition() {
  const r = recog;
  recog = null;
  if (!r) return;
  try {
    r.abort();
  } catch (_) {
    // an ended recognition may refuse to abort; it delivers nothing more either way
  }
}
