/* The command panel (deviceBox) and the places a command's line is shown: runDevice carries a
   text out when it is a command, deviceResult shows the line (the panel's status, and the call's
   while a call runs), the panel's speak button dictates through the bridge's "listen"
   (localSpeech), and confirmPickedFile finishes a file deletion a device side started. */

import { $, markOpened } from '../shell/index.js';
import { callActive, nativeAction, setCallStatus } from '../voice/index.js';
import { parsePhoneCommand } from './parse.js';
import { resolveDevice, systemAction } from './resolve.js';

const NOT_A_COMMAND = 'הפקודה לא זוהתה. נסה אחת מהדוגמאות המוצגות כאן.';
const DICTATED_NOT_A_COMMAND = 'הפקודה לא זוהתה.';
const NOTHING_HEARD = 'לא התקבל דיבור.';
const NO_DICTATION = 'שירות זיהוי הדיבור אינו זמין. אפשר להקליד פקודה.';

// Set while the panel waits for dictated text.
export let localSpeech = false;

export function deviceResult(msg) {
  $('phoneStatus').textContent = msg;
  if (callActive) setCallStatus(msg);
}

export function runDevice(text) {
  const line = resolveDevice(parsePhoneCommand(text));
  if (line != null) deviceResult(line);
  return line;
}

export function commandPanel() {
  const box = $('deviceBox');
  if (!box.open) {
    box.showModal();
    markOpened();
  }
  $('phoneText').focus();
}

function runTyped() {
  const text = $('phoneText').value.trim();
  if (!text) return;
  if (runDevice(text) == null) deviceResult(NOT_A_COMMAND);
}

function dictate() {
  localSpeech = true;
  if (nativeAction('listen') !== 'ok') {
    localSpeech = false;
    deviceResult(NO_DICTATION);
  }
}

/* ---------- hooks of the call's capture ---------- */

// A recognised text while the panel dictates belongs to the panel, even during a call.
export function takeDictation(text) {
  if (!localSpeech) return false;
  localSpeech = false;
  $('phoneText').value = text;
  if (!text.trim()) deviceResult(NOTHING_HEARD);
  else if (runDevice(text) == null) deviceResult(DICTATED_NOT_A_COMMAND);
  return true;
}

// A capture that ended without text ends the dictation too, so a later utterance (one spoken
// in a call included) is not taken for it.
export function dictationGaveUp(message) {
  localSpeech = false;
  if (message != null) deviceResult(message);
}

/* ---------- file deletion ---------- */

export function confirmPickedFile(path) {
  const p = String(path == null ? '' : path);
  const name = p.slice(p.lastIndexOf('/') + 1) || p;
  let line;
  if (window.confirm('למחוק את הקובץ ' + name + '?')) {
    line = systemAction('fileDelete', 'הקובץ נמחק.');
  } else {
    nativeAction('fileCancel');
    line = 'המחיקה בוטלה.';
  }
  deviceResult(line);
  if (!$('deviceBox').open) window.alert(line);
}

/* ---------- wiring ---------- */

export function wirePanel() {
  $('phoneRun').addEventListener('click', runTyped);
  $('phoneText').addEventListener('keydown', (e) => {
    if (e.key !== 'Enter' || e.isComposing) return;
    e.preventDefault();
    $('phoneRun').click();
  });
  $('phoneMic').addEventListener('click', dictate);
  $('closePhone').addEventListener('click', () => $('deviceBox').close());
}
