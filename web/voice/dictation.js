/* Dictation into the composer (toggleDictation, the microphone's short click): the browser's
   Hebrew speech recognition where it exists; else, or when it fails, a recording Gemini
   transcribes when a Gemini key is stored; else a note saying what is missing. The text goes in
   at the caret and nothing is sent. A second click ends the listening early; a dictation whose
   chat was left meanwhile delivers nothing. */

import { blobBase64 } from '../apk/index.js';
import { cur, insertInComposer, setSendListening } from '../chat-screen/index.js';
import { failureText } from '../failure-text.js';
import { getModel, hasKey, loadKey } from '../gateway/index.js';
import { announce } from '../shell/index.js';
import { note } from '../render/index.js';
import { firstTranscript, microphone, recognitionClass, stopTracks } from './capture.js';
import { transcribe } from './gemini-audio.js';

const RECORD_MAX_MS = 30000;
const LISTENING = 'מאזין להכתבה… לחיצה נוספת מסיימת.';
const RECORDING = 'מקליט להכתבה (עד 30 שניות). לחיצה נוספת מסיימת.';
const TRANSCRIBING = 'מתמלל את ההכתבה…';
const NOTHING_HEARD = 'לא התקבל דיבור.';
const NO_MIC = 'אין גישה למיקרופון: ';
const NO_DICTATION =
  'ההכתבה אינה זמינה: הדפדפן אינו מזהה דיבור, ותמלול הקלטה דורש מפתח Gemini. אפשר לשמור מפתח בצ׳אט של גימיני.';
const RECOGNITION_FAILED =
  'זיהוי הדיבור נכשל, ותמלול הקלטה דורש מפתח Gemini. אפשר לשמור מפתח בצ׳אט של גימיני.';
// Errors after which nothing was wrong with the recognition itself.
const SILENT_ERRORS = new Set(['no-speech', 'aborted']);

// The dictation under way: { chat, stop } or null.
let active = null;

function finish(session) {
  if (active !== session) return false;
  active = null;
  setSendListening(false);
  return true;
}

// The text lands in the composer of the chat the dictation started in, at its caret.
function deliver(session, text) {
  if (!finish(session) || session.chat !== cur) return;
  const words = String(text || '').trim();
  if (words) insertInComposer(words);
  else note(NOTHING_HEARD);
}

function fail(session, message) {
  if (finish(session) && session.chat === cur) note(message);
}

/* ---------- recording transcribed by Gemini ---------- */

async function transcribeChunks(session, mime, chunks) {
  announce(TRANSCRIBING);
  try {
    const data = await blobBase64(new Blob(chunks, { type: mime }));
    deliver(session, await transcribe(await loadKey('gemini'), getModel('gemini'), mime, data));
  } catch (e) {
    fail(session, failureText(e));
  }
}

async function record(session) {
  let stream;
  try {
    stream = await microphone();
  } catch (e) {
    fail(session, NO_MIC + failureText(e));
    return;
  }
  if (active !== session) {
    stopTracks(stream);
    return;
  }
  const recorder = new MediaRecorder(stream);
  const chunks = [];
  recorder.ondataavailable = (e) => {
    if (e.data && e.data.size) chunks.push(e.data);
  };
  const timer = setTimeout(() => session.stop(), RECORD_MAX_MS);
  recorder.onstop = () => {
    clearTimeout(timer);
    stopTracks(stream);
    const mime = recorder.mimeType || (chunks[0] && chunks[0].type) || '';
    transcribeChunks(session, mime, chunks);
  };
  session.stop = () => {
    if (recorder.state === 'recording') recorder.stop();
  };
  recorder.start();
  announce(RECORDING);
}

function recordOrSay(session, message) {
  if (hasKey('gemini')) record(session);
  else fail(session, message);
}

/* ---------- speech recognition ---------- */

function recognise(session, Recognition) {
  const r = new Recognition();
  r.lang = 'he-IL';
  r.interimResults = false;
  let done = false;
  r.onresult = (e) => {
    done = true;
    deliver(session, firstTranscript(e));
  };
  r.onerror = (e) => {
    if (done) return;
    done = true;
    if (e && SILENT_ERRORS.has(e.error)) fail(session, NOTHING_HEARD);
    else recordOrSay(session, RECOGNITION_FAILED);
  };
  r.onend = () => {
    if (done) return;
    done = true;
    fail(session, NOTHING_HEARD);
  };
  session.stop = () => r.stop();
  r.start();
  announce(LISTENING);
}

/* ---------- the microphone's click ---------- */

function start() {
  const session = { chat: cur, stop: () => {} };
  active = session;
  setSendListening(true);
  const Recognition = recognitionClass();
  try {
    if (Recognition) recognise(session, Recognition);
    else recordOrSay(session, NO_DICTATION);
  } catch (e) {
    fail(session, failureText(e));
  }
}

export function toggleDictation() {
  if (active) active.stop();
  else start();
}
