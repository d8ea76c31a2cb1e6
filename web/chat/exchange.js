/* One private exchange with a bot (sendPrivate) and the trimmed history it sends (slimHist). */

import { busy, cur, pendingLabel, setBusy, setPending, setSub } from '../chat-screen/index.js';
import { failureText } from '../failure-text.js';
import { BOTS, HTML_HINT, getModel, storedKey } from '../gateway/index.js';
import { askBot } from '../models/index.js';
import { bubble, errMsg, isolate, scrollToEnd, typingOff, typingOn } from '../render/index.js';
import { announce } from '../shell/index.js';
import { answerArrived, appendMessage, hist, newUserMessage, saveHist } from '../store/index.js';
import { idle, isApk, isDeep } from './modes.js';
import { isBotChat } from './state.js';

const SLIM_KEEP = 20;
const CODE_REMOVED = '[קוד קודם הוסר מההיסטוריה כדי לחסוך במכסה]';
const FENCE_RUN_RE = /```[\s\S]*?(?:```|$)/g;
const CHECK_SETTINGS = 'בדוק את מפתח ה-API ואת שם הדגם בהגדרות.';
// An answer is read out up to here; the reader goes to the bubble for the rest.
const ANNOUNCE_CHARS = 400;

let pendingTimer = 0;

// ============================================================================
// Trimming what is sent
// ============================================================================

function hasFence(m) {
  return m.r === 'bot' && typeof m.text === 'string' && m.text.includes('```');
}

// A trimmed copy: the last 20 messages from the first user message on; code in every answer but
// the latest one that has code is replaced by a marker. The history itself is not changed.
export function slimHist(h) {
  const list = (Array.isArray(h) ? h : []).slice(-SLIM_KEEP);
  let from = 0;
  while (from < list.length && list[from].r !== 'user') from++;
  const kept = list.slice(from);
  let latestCode = -1;
  kept.forEach((m, i) => { if (hasFence(m)) latestCode = i; });
  return kept.map((m, i) => (hasFence(m) && i !== latestCode
    ? Object.assign({}, m, { text: m.text.replace(FENCE_RUN_RE, CODE_REMOVED) })
    : m));
}

// ============================================================================
// The waiting subtitle
// ============================================================================

function startPending(k, deep, apk) {
  setPending({ k: k, label: deep ? (apk ? 'בונה אפליקציה' : 'חושב לעומק') : '', start: Date.now() });
  setSub(pendingLabel(), true);
  if (deep) {
    pendingTimer = setInterval(() => {
      if (cur === k) setSub(pendingLabel(), true, true);
    }, 1000);
  }
}

function endPending() {
  clearInterval(pendingTimer);
  pendingTimer = 0;
  setPending(null);
}

// ============================================================================
// The exchange
// ============================================================================

// Appends the user's message, asks the bot of the open chat and shows the answer or an error.
// Returns false, doing nothing, while another private answer is pending.
export function sendPrivate(text, att) {
  if (busy || !isBotChat(cur)) return false;
  const k = cur;
  const deep = isDeep(k);
  const apk = isApk(k);
  const m = newUserMessage(text, att, 'קובץ מצורף');
  appendMessage(k, m);
  saveHist(k);
  bubble(m);
  scrollToEnd();
  setBusy(true);
  startPending(k, deep, apk);
  typingOn(k);
  exchange(k, deep, apk).catch((e) => console.error(e));
  return true;
}

async function exchange(k, deep, apk) {
  let answer = null;
  let failure = null;
  try {
    answer = await askBot(k, storedKey(k), getModel(k), slimHist(hist[k]),
      { deep: deep, apk: apk, system: HTML_HINT });
  } catch (e) {
    failure = e;
  }
  try {
    if (failure) showFailure(k, failure);
    else keepAnswer(k, answer, apk);
  } finally {
    endPending();
    saveHist(k);
    setBusy(false);
    if (cur === k) {
      setSub(idle(), false);
      scrollToEnd();
    }
  }
}

function keepAnswer(k, answer, apk) {
  const m = { r: 'bot', text: String(answer), t: Date.now(), apk: apk };
  appendMessage(k, m);
  answerArrived(k, m);
  if (cur === k) {
    typingOff();
    bubble(m);
    announce(BOTS[k].n + ': ' + m.text.slice(0, ANNOUNCE_CHARS));
  }
}

function showFailure(k, e) {
  if (cur !== k) return;
  typingOff();
  errMsg('שגיאה: ' + isolate(failureText(e)) + '\n' + CHECK_SETTINGS);
}
