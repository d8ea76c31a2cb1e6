/* Private exchanges with the bots (sendPrivate): at most one answer on its way per bot chat, each
   streamed into its bubble as it is written (drawn at most once a frame, and only while its chat
   is open), stoppable, and ending in an answer, a stopped or cut answer, or a failure that says
   what happened. Also the trimmed history an exchange sends (slimHist). */

import {
  clearComposer, composerDraft, cur, messageList, messagesVisible, pendingLabel, pendingOf,
  setComposerText, setPending, setSub, updBtn,
} from '../chat-screen/index.js';
import { BOTS, HTML_HINT, getModel, storedKey } from '../gateway/index.js';
import { askBot } from '../models/index.js';
import {
  addMark, bindMessage, bubble, dropMark, errMsg, followEnd, growingAnswer, scrollToEnd, typingOff,
  typingOn,
} from '../render/index.js';
import { announce } from '../shell/index.js';
import {
  STORE_KEYS, answerArrived, appendMessage, changeMessage, hist, newUserMessage, readRecent,
  saveHist, store,
} from '../store/index.js';
import { failureLine, isOffline } from './failure-line.js';
import { idle, isApk, isDeep } from './modes.js';
import { isBotChat } from './state.js';

export const SLIM_KEEP = 20;
const CODE_REMOVED = '[קוד קודם הוסר מההיסטוריה כדי לחסוך במכסה]';
const FENCE_RUN_RE = /```[\s\S]*?(?:```|$)/g;
// An answer is read out up to here; the reader goes to the bubble for the rest.
const ANNOUNCE_CHARS = 400;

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
// Drawing an answer on its way
// ============================================================================

// Draws the pending answer of chat k in the open list: the typing bubble until text comes, then
// the growing bubble (made again when the chat was drawn afresh meanwhile), which keeps the list
// at its end while the reader is there.
function drawPending(k, p) {
  p.frame = 0;
  if (cur !== k || !messagesVisible()) return;
  if (!p.text && !p.thinking) {
    if (!messageList().querySelector('.typing')) typingOn(k);
    return;
  }
  if (!p.view || !p.view.el.isConnected) {
    typingOff();
    p.view = growingAnswer({ r: 'bot', text: '', t: p.start, apk: p.apk });
  }
  p.view.draw(p.text, p.thinking);
}

function scheduleDraw(k, p) {
  if (!p.frame) p.frame = requestAnimationFrame(() => drawPending(k, p));
}

// The open chat, drawn afresh, shows its pending answer as far as it has come.
export function showPendingAnswer() {
  const p = pendingOf(cur);
  if (!p) return;
  p.view = null;
  drawPending(cur, p);
}

// ============================================================================
// The waiting subtitle
// ============================================================================

function startSubtitle(k, p) {
  if (cur === k) setSub(pendingLabel(), true);
  if (p.label) {
    p.timer = setInterval(() => {
      if (cur === k) setSub(pendingLabel(), true, true);
    }, 1000);
  }
}

// ============================================================================
// The exchange
// ============================================================================

// Appends the user's message and asks the bot of the open chat. Returns false, doing nothing,
// while that chat's previous answer is still on its way.
export function sendPrivate(text, att) {
  if (!isBotChat(cur) || pendingOf(cur)) return false;
  const k = cur;
  const m = newUserMessage(text, att, 'קובץ מצורף');
  appendMessage(k, m);
  bubble(m);
  scrollToEnd();
  ask(k, m);
  return true;
}

// Asks again for the answer to `question`, a user message of chat k's history (after a failure,
// a stop, or a reload that lost the answer).
export function askAgain(k, question) {
  if (pendingOf(k)) return false;
  ask(k, question);
  return true;
}

// Stops the open chat's answer on its way; what arrived stays, marked as stopped.
export function stopAnswer() {
  const p = pendingOf(cur);
  if (p) p.controller.abort();
}

// The history up to `question` that a request about it sends: the chat's newest messages, read
// from the store when the chat holds fewer than the request keeps.
function contextUpTo(k, question) {
  const after = Math.max(0, hist[k].length - 1 - hist[k].indexOf(question));
  return readRecent(k, SLIM_KEEP + after).then((h) => {
    const upTo = h.indexOf(question);
    return upTo >= 0 ? h.slice(0, upTo + 1) : h.slice();
  });
}

function ask(k, asked) {
  const deep = isDeep(k);
  const apk = isApk(k);
  const p = {
    label: deep ? (apk ? 'בונה אפליקציה' : 'חושב לעומק') : '',
    start: Date.now(), apk: apk, controller: new AbortController(),
    text: '', thinking: '', end: '', frame: 0, timer: 0, view: null,
  };
  // Stored as waiting: a reload before the answer shows that no answer came.
  const question = changeMessage(k, asked, { waiting: true }, ['failed', 'stopped']);
  saveHist(k);
  setPending(k, p);
  startSubtitle(k, p);
  updBtn();
  drawPending(k, p);
  const onText = (reply) => {
    p.text = reply.text;
    p.thinking = reply.thinking;
    p.end = reply.end;
    scheduleDraw(k, p);
  };
  contextUpTo(k, question)
    .then((sent) => askBot(k, storedKey(k), getModel(k), slimHist(sent),
      { deep: deep, apk: apk, system: HTML_HINT, onText: onText, signal: p.controller.signal }))
    .then((text) => keepAnswer(k, p, question, { r: 'bot', text: String(text), t: Date.now(), apk: apk }, p.end === 'cut'),
      (e) => endFailed(k, p, question, e))
    .catch((e) => console.error(e));
}

// Ends the exchange; the question, no longer waiting, takes `changes`. Returns the question.
function endPending(k, p, question, changes) {
  cancelAnimationFrame(p.frame);
  clearInterval(p.timer);
  const settled = changeMessage(k, question, changes || {}, ['waiting']);
  setPending(k, null);
  saveHist(k);
  if (cur === k) {
    setSub(idle(), false);
    updBtn();
    followEnd();
  }
  return settled;
}

// The answer's bubble: the growing one, finished, or a new one when its chat was not on screen.
function finalBubble(k, p, m) {
  if (cur !== k || !messagesVisible()) return null;
  typingOff();
  if (!p.view || !p.view.el.isConnected) {
    // An answer that came whole within one frame; its thinking, if any, still shows folded.
    if (!p.thinking) return bubble(m);
    p.view = growingAnswer(Object.assign({}, m, { text: '' }));
  }
  p.view.draw(m.text, p.thinking);
  addMark(p.view.el, m);
  bindMessage(p.view.el, m);
  return p.view.el;
}

function keepAnswer(k, p, question, m, cut) {
  if (cut) m.cut = true;
  appendMessage(k, m);
  answerArrived(k, m);
  if (finalBubble(k, p, m)) announce(BOTS[k].n + ': ' + m.text.slice(0, ANNOUNCE_CHARS));
  endPending(k, p, question);
}

function endFailed(k, p, question, e) {
  if (e && e.name === 'AbortError') {
    endStopped(k, p, question);
    return;
  }
  const failed = endPending(k, p, question, { failed: true });
  if (cur === k && messagesVisible()) {
    typingOff();
    if (p.view && p.view.el.isConnected) p.view.el.remove();
    markQuestion(failed);
    errMsg(failureLine(e));
  }
  keepUnsentText(k, failed);
  if (isOffline(e)) retryWhenOnline(k, failed);
}

// What arrived stays as a stopped answer; with nothing arrived, the question is marked stopped.
function endStopped(k, p, question) {
  if (p.text) {
    keepAnswer(k, p, question, { r: 'bot', text: p.text, t: Date.now(), apk: p.apk, stopped: true }, false);
    return;
  }
  const stopped = endPending(k, p, question, { stopped: true });
  if (cur === k && messagesVisible()) {
    typingOff();
    markQuestion(stopped);
  }
}

// Marks the question's bubble with its mark: the open chat's last question is the one asked.
function markQuestion(question) {
  const asked = [...messageList().querySelectorAll('.m.u')].pop();
  if (asked) addMark(asked, question);
}

// The composer (or the chat's stored draft) gets the failed question's text back, unless the
// user has written something else since.
function keepUnsentText(k, question) {
  const text = typeof question.text === 'string' && !question.att ? question.text : '';
  if (!text) return;
  if (cur === k) {
    if (composerDraft().trim() === '') {
      setComposerText(text);
      store.set(STORE_KEYS.draft(k), text);
    }
  } else if (!store.get(STORE_KEYS.draft(k), '')) {
    store.set(STORE_KEYS.draft(k), text);
  }
}

// The failed question's text, given back to the composer (or the chat's draft), goes when the
// question is asked again, unless the user has changed it since.
export function dropUnsentText(k, question) {
  const text = typeof question.text === 'string' ? question.text : '';
  if (!text) return;
  if (cur === k && composerDraft().trim() === text) clearComposer();
  if (store.get(STORE_KEYS.draft(k), '') === text) store.set(STORE_KEYS.draft(k), '');
  if (cur === k) updBtn();
}

// Per chat, the question that failed for want of a connection and waits for it to come back:
// only the chat's latest such question is asked again, once.
const awaitingOnline = new Map();

function askWhenOnline(k) {
  const question = awaitingOnline.get(k);
  awaitingOnline.delete(k);
  if (!question || !question.failed || hist[k].indexOf(question) < 0 || pendingOf(k)) return;
  if (cur === k && messagesVisible()) {
    const err = [...messageList().querySelectorAll('.m.err')].pop();
    if (err) err.remove();
    const asked = [...messageList().querySelectorAll('.m.u')].pop();
    if (asked) dropMark(asked);
  }
  dropUnsentText(k, question);
  askAgain(k, question);
}

function retryWhenOnline(k, question) {
  if (!awaitingOnline.has(k)) window.addEventListener('online', () => askWhenOnline(k), { once: true });
  awaitingOnline.set(k, question);
}
