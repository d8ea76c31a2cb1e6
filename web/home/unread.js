// Unread answers: an answer that arrives in a chat the user is not looking at counts as unread
// (and is notified when the window is hidden or another chat is open); the chats tab and the
// window title show the totals; the chat on screen in a visible window is seen, which clears its
// count.

import { chatScreenShown, cur } from '../chat-screen/index.js';
import { $ } from '../shell/index.js';
import {
  addUnread, clearUnread, onAnswerArrived, onUnreadChanged, unreadCounts,
} from '../store/index.js';
import { notifyAnswer } from './notify.js';

const APP_TITLE = 'Vezizov AI';

function windowShown() {
  return document.visibilityState === 'visible';
}

// The chat is open in a visible window (a key card in front of its messages counts too: the
// user opened it).
function onScreen(chatId) {
  return windowShown() && cur === chatId && chatScreenShown();
}

function answerArrived(chatId, m) {
  if (onScreen(chatId)) return;
  addUnread(chatId);
  if (!windowShown() || chatScreenShown()) notifyAnswer(chatId, m);
}

// The open chat, on screen in a visible window, has been seen.
export function markSeen() {
  if (cur && onScreen(cur)) clearUnread(cur);
}

// "(5) Vezizov AI": answers unread in all chats; the chats tab: how many chats have any.
function showTotals() {
  const counts = Object.values(unreadCounts());
  const total = counts.reduce((a, n) => a + n, 0);
  document.title = total ? '(' + total + ') ' + APP_TITLE : APP_TITLE;
  const badge = $('navUnread');
  badge.hidden = counts.length === 0;
  badge.textContent = counts.length ? String(counts.length) : '';
  $('navUnreadText').textContent = counts.length ? unreadChatsText(counts.length) : '';
}

function unreadChatsText(n) {
  return n === 1 ? ", צ'אט אחד שלא נקרא" : ', ' + n + " צ'אטים שלא נקראו";
}

// Read after the row's name: how many answers wait in that chat.
export function unreadRowText(n) {
  return n === 1 ? ', הודעה אחת שלא נקראה' : ', ' + n + ' הודעות שלא נקראו';
}

// `redraw` draws the home list again (it shows each row's count).
export function wireUnread(redraw) {
  onAnswerArrived(answerArrived);
  onUnreadChanged(() => {
    showTotals();
    redraw();
  });
  document.addEventListener('visibilitychange', markSeen);
  showTotals();
}
