// System notifications of arrived answers: the speaking bot's name over the first line of the
// answer as its reader sees it; one per chat (a newer answer replaces the chat's notification);
// a click brings the window forward and opens the chat.

import { openChat } from '../chat/index.js';
import { BOTS } from '../gateway/index.js';
import { plainLine } from '../render/index.js';
import { storedText } from '../store/index.js';

// An answer that opens with blank or marker-only lines (a fence's opening) gives its first words
// within this many lines, or none.
const LINES_TRIED = 20;

function firstLine(text) {
  for (const line of text.split('\n', LINES_TRIED)) {
    const words = plainLine(line);
    if (words) return words;
  }
  return '';
}

function botName(k) {
  return Object.prototype.hasOwnProperty.call(BOTS, k) ? BOTS[k].n : String(k);
}

function speaker(chatId, m) {
  return chatId === 'community' ? botName(m.who) + ' · הקהילה' : botName(chatId);
}

function notificationsAllowed() {
  return typeof Notification === 'function' && Notification.permission === 'granted';
}

export function notifyAnswer(chatId, m) {
  if (!notificationsAllowed()) return;
  let n;
  try {
    n = new Notification(speaker(chatId, m), {
      body: firstLine(storedText(m)), tag: 'chat:' + chatId, lang: 'he', dir: 'auto',
    });
  } catch (_) {
    // A browser that shows notifications only through a service worker refuses the constructor;
    // the unread count still tells.
    return;
  }
  n.addEventListener('click', () => {
    window.focus();
    openChat(chatId);
    n.close();
  });
}
