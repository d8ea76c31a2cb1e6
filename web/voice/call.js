/* Starting and ending a call: dialOpenChat (the chat header's phone icon), dialGemini (the calls
   tab), openCall (also the composer's long press and a pending Gemini dial), closeCall (hang-up,
   also the browser's Back) and listenTurn, which starts each turn. */

import { isBotChat, openChat, showKey } from '../chat/index.js';
import { cur, pendingDial, setPendingDial } from '../chat-screen/index.js';
import { BOTS, hasKey } from '../gateway/index.js';
import { $, IMG, markOpened, show } from '../shell/index.js';
import { nativeAction } from './bridge.js';
import { abortRecognition, stopDesktopRecording } from './capture.js';
import { cancelSpeech, closeAudio } from './playback.js';
import { callActive, endSession, startSession } from './state.js';
import { hideRetry, retry, setCallStatus } from './status.js';

const LISTENING = 'מאזין בעברית…';
const NO_SPEECH_SERVICE =
  'לא נמצא שירות זיהוי דיבור. אפשר להפעיל את שירות הדיבור של Google ולנסות שוב.';

export function listenTurn() {
  if (!callActive) return;
  hideRetry();
  setCallStatus(LISTENING);
  if (nativeAction('listen') !== 'ok') retry(NO_SPEECH_SERVICE);
}

// A call with the open chat's bot. Without a key the key card shows instead; only a Gemini dial
// then resumes by itself once the key is saved.
export function openCall() {
  const k = cur;
  if (!isBotChat(k)) return;
  if (!hasKey(k)) {
    setPendingDial(k === 'gemini');
    showKey();
    return;
  }
  startSession();
  $('callName').textContent = BOTS[k].n;
  $('callAv').src = IMG[k];
  show('callScr');
  markOpened();
  listenTurn();
}

export function dialGemini() {
  openChat('gemini');
  openCall();
}

// The header's phone icon: a call with the open chat's bot; from the community or a contact's
// chat, a call with Gemini.
export function dialOpenChat() {
  if (isBotChat(cur)) openCall();
  else dialGemini();
}

export function closeCall() {
  abortRecognition();
  stopDesktopRecording();
  endSession();
  closeAudio();
  cancelSpeech();
  show('chat');
}

export function cancelPendingDial() {
  setPendingDial(false);
}

// The key card saved a key: a Gemini dial that waited for it starts now.
export function resumePendingDial(k) {
  if (k === 'gemini' && pendingDial) openCall();
}
