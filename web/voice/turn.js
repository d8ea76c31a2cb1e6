/* One turn of the call (onVoiceResult): the recognised words, unless the phone commands take
   them, go to the bot as a user message of the open chat with the call prompt; the answer is
   stored, drawn in the chat, shown on the call screen and spoken, and the next turn listens.
   Every step after a wait first checks that the same call still runs. */

import { SLIM_KEEP, slimHist } from '../chat/index.js';
import { cur } from '../chat-screen/index.js';
import { failureText } from '../failure-text.js';
import { BOTS, getModel, loadKey, storedKey } from '../gateway/index.js';
import { askBot } from '../models/index.js';
import { bubble, plainText } from '../render/index.js';
import { appendMessage, readRecent, saveHist } from '../store/index.js';
import { listenTurn } from './call.js';
import { geminiTTS } from './gemini-audio.js';
import { commandResult, takenAsDictation } from './hooks.js';
import { canSpeak, playPcm16, speakFallback } from './playback.js';
import { callActive, turnGuard } from './state.js';
import { retry, setCallStatus } from './status.js';

const CALL_PROMPT = 'זו שיחת קול בעברית. ענה בקצרה ובעברית טבעית.';
const TTS_RATE = 24000;
const THINKING = ' חושב…';
const NOTHING_HEARD = 'לא התקבל דיבור.';
const CALL_FAILED = 'השיחה נתקלה בשגיאה: ';
const NO_VOICE = ' · ההשמעה אינה זמינה.';

/* ---------- speaking ---------- */

async function speakWithGemini(text, live) {
  try {
    const audio = await geminiTTS(await loadKey('gemini'), text);
    if (!live()) return true;
    await playPcm16(audio, TTS_RATE);
    return true;
  } catch (_) {
    return false;
  }
}

// Speaks the answer; false when the turn has to stop (the call ended, or nothing can speak).
async function speakAnswer(k, text, live) {
  if (k === 'gemini' && (await speakWithGemini(text, live))) return true;
  if (!live()) return false;
  if (canSpeak()) {
    await speakFallback(text);
    return true;
  }
  retry(text + NO_VOICE);
  return false;
}

/* ---------- the turn ---------- */

// The answer, stored and drawn with the user's words, as plain text to show and speak; null when
// the call ended meanwhile.
async function answerTurn(k, text, live) {
  const said = { r: 'user', text: text, t: Date.now() };
  appendMessage(k, said);
  saveHist(k);
  const copy = (await readRecent(k, SLIM_KEEP)).slice();
  setCallStatus(BOTS[k].n + THINKING);
  const answer = await askBot(k, storedKey(k), getModel(k), slimHist(copy), { system: CALL_PROMPT });
  if (!live()) return null;
  const reply = { r: 'bot', text: answer, t: Date.now() };
  appendMessage(k, reply);
  bubble(said);
  bubble(reply);
  saveHist(k);
  // The screen shows and the voice speaks what a reader of the answer sees, without its markers.
  const spoken = plainText(answer);
  setCallStatus(spoken);
  return spoken;
}

async function runTurn(text) {
  const k = cur;
  const live = turnGuard();
  let answer;
  try {
    answer = await answerTurn(k, text, live);
  } catch (e) {
    if (live()) retry(CALL_FAILED + failureText(e));
    return;
  }
  if (answer === null) return;
  if (!(await speakAnswer(k, answer, live))) return;
  if (live()) listenTurn();
}

export async function onVoiceResult(text) {
  const said = typeof text === 'string' ? text : text == null ? '' : String(text);
  if (takenAsDictation(said)) return;
  if (!callActive) return;
  if (said.trim()) {
    const line = commandResult(said);
    if (line != null) {
      retry(line);
      return;
    }
  } else {
    retry(NOTHING_HEARD);
    return;
  }
  await runTurn(said);
}
