/* What each bubble's menu offers: in a bot chat, "try again" for a question whose answer failed,
   was stopped or never came (and for a stopped answer), a new answer in place of the last one,
   and editing the last question, none of them while that chat's answer is on its way; in every
   chat, copying a message's text as written (an answer's Markdown source). */

import { cur, pendingOf } from '../chat-screen/index.js';
import { copyToClipboard, note } from '../render/index.js';
import { announce } from '../shell/index.js';
import { hist } from '../store/index.js';
import { startEdit } from './edit.js';
import { indexOfMessage } from './find-message.js';
import { retry } from './retry.js';
import { isBotChat } from './state.js';

const LABELS = { retry: 'נסה שוב', regenerate: 'תשובה חדשה', edit: 'עריכה', copy: 'העתקה' };
const COPIED = 'ההודעה הועתקה.';
const NOT_COPIED = 'הדפדפן לא איפשר להעתיק את ההודעה.';

function endedBadly(m) {
  if (m.r === 'user') return !!(m.failed || m.stopped || m.waiting);
  return !!m.stopped;
}

function isLastQuestion(h, at) {
  return h[at].r === 'user' && !h.slice(at + 1).some((x) => x.r === 'user');
}

function answersAQuestion(h, at) {
  return at === h.length - 1 && h[at].r === 'bot' && h.slice(0, at).some((x) => x.r === 'user');
}

function botChatActions(k, m, b) {
  const h = hist[k] || [];
  const at = indexOfMessage(h, m);
  if (at < 0) return [];
  const kept = h[at];
  const items = [];
  if (endedBadly(kept)) items.push({ label: LABELS.retry, run: () => retry(k, kept, b) });
  else if (answersAQuestion(h, at)) items.push({ label: LABELS.regenerate, run: () => retry(k, kept, b) });
  if (isLastQuestion(h, at)) items.push({ label: LABELS.edit, run: () => startEdit(k, kept, b) });
  return items;
}

function copyMessage(text) {
  copyToClipboard(text).then((copied) => {
    if (copied) announce(COPIED);
    else note(NOT_COPIED);
  });
}

export function bubbleActions(m, b) {
  const k = cur;
  const items = isBotChat(k) && !pendingOf(k) ? botChatActions(k, m, b) : [];
  const text = typeof m.text === 'string' ? m.text : '';
  if (text) items.push({ label: LABELS.copy, run: () => copyMessage(text) });
  return items;
}
