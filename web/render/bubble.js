/* Chat feedback inside the chat screen's message list: time, bubble (grouped by sender key), the
   typing bubble, error lines, note chips, scrollToEnd and jumpToEnd (the message list to its
   end, smoothly or at once). Every text goes in as text; the isolated pieces of error lines and
   notes read in their own order. */

import { cur, messageList, messagesVisible } from '../chat-screen/index.js';
import { BOTS } from '../gateway/index.js';
import { $, COL, IMG, announce, chatEl, spriteIcon } from '../shell/index.js';
import { isSaved } from '../store/index.js';
import { fillIsolated } from '../isolate.js';
import { addDayLine } from './days.js';
import { followFromHere } from './follow.js';
import { doNearEnd } from './near.js';
import { asText } from './parse.js';
import { renderRich } from './rich.js';
import { addMark } from './marks.js';
import { addMenuButton } from './bubble-menu.js';
import { trackSaving } from './save-mark.js';
import { fillText } from './text.js';

// ============================================================================
// Helpers
// ============================================================================

const TIME_FMT = new Intl.DateTimeFormat('he-IL', { hour: '2-digit', minute: '2-digit' });

export function time(ms) {
  const d = new Date(ms);
  return isNaN(d.getTime()) ? '' : TIME_FMT.format(d);
}

// What the end of the list shows is built before the list goes there.
export function scrollToEnd() {
  const box = messageList();
  doNearEnd(box);
  followFromHere();
  box.scrollTop = box.scrollHeight;
}

// A freshly rendered list lands at its end at once, without the list's smooth scrolling.
export function jumpToEnd() {
  const box = messageList();
  doNearEnd(box);
  followFromHere();
  box.style.scrollBehavior = 'auto';
  box.scrollTop = box.scrollHeight;
  box.style.scrollBehavior = '';
}

// The sender key of a message: "user", the community bot's key, or "bot" for a private answer.
function senderKey(m) {
  return m.r === 'user' ? 'user' : (typeof m.who === 'string' && m.who) || 'bot';
}

function startsGroup(key) {
  const last = messageList().lastElementChild;
  return !(last && last.dataset.k === key);
}

function senderName(k) {
  return BOTS[k] ? BOTS[k].n : String(k);
}

// The 30-pixel community avatar of a bot; hidden (keeping its place) inside a group.
function groupAvatar(k, visible) {
  const img = chatEl('img', 'av ga');
  img.src = IMG[k] || '';
  img.alt = '';
  img.width = 30;
  img.height = 30;
  if (!visible) img.style.visibility = 'hidden';
  return img;
}

// ============================================================================
// Bubbles
// ============================================================================

function attachmentEl(att) {
  if (att.kind === 'image') {
    const img = chatEl('img', att.sticker ? 'att sticker' : 'att');
    img.alt = att.name ? String(att.name) : '';
    img.src = 'data:' + String(att.mime || 'image/png') + ';base64,' + String(att.data || '');
    return img;
  }
  return chatEl('div', 'chip', '📎 ' + String(att.name || ''));
}

function stampEl(m) {
  const mt = chatEl('span', 'mt', time(m.t));
  // The tick says the message is kept on the device.
  if (m.r === 'user' && isSaved(m)) mt.appendChild(spriteIcon('i-tick'));
  return mt;
}

// The bubble drawn for each message, for revealMessage.
const bubbleOf = new WeakMap();

// `later` (for a chat being opened) leaves a bot answer as plain text until it comes near the
// screen.
export function bubble(m, later) {
  addDayLine(messageList(), m);
  const key = senderKey(m);
  const first = startsGroup(key);
  const community = m.r !== 'user' && key !== 'bot';
  const b = chatEl('div', 'm ' + (m.r === 'user' ? 'u' : 'b') + (first ? ' first' : ''));
  if (community && first) {
    const sn = chatEl('div', 'sn', senderName(key));
    if (COL[key]) sn.style.color = COL[key];
    b.appendChild(sn);
  }
  if (m.att && typeof m.att === 'object') b.appendChild(attachmentEl(m.att));
  if (m.r === 'user') {
    const body = chatEl('div');
    fillText(body, asText(m.text));
    body.dir = 'auto';
    b.appendChild(body);
  } else {
    renderRich(b, m, later);
  }
  b.appendChild(stampEl(m));
  trackSaving(cur, m, b, stampEl);
  addMark(b, m);
  addMenuButton(b, m);
  let node = b;
  if (community) {
    node = chatEl('div', 'grow' + (first ? ' f' : ''));
    // A long answer appears at once, without its row's pop-in (the style sheet says why).
    if (b.classList.contains('long')) node.classList.add('long');
    node.append(groupAvatar(key, first), b);
  }
  node.dataset.k = key;
  messageList().appendChild(node);
  bubbleOf.set(m, b);
  return b;
}

// Scrolls the open chat to the bubble of `m` and marks it as found until the next opening;
// answers whether it is on screen.
export function revealMessage(m) {
  const b = bubbleOf.get(m);
  if (!b || !messageList().contains(b)) return false;
  for (const old of messageList().querySelectorAll('.m.found')) old.classList.remove('found');
  b.classList.add('found');
  centre(b, CENTRE_FRAMES);
  return true;
}

// Messages off screen keep a guessed height until they come near it, so a jump lands by the
// guesses: it is instant (the list's own smooth scroll would end where the guesses put it) and
// made again in the next frames, once the bubbles around it are laid out.
const CENTRE_FRAMES = 3;

function centre(b, frames) {
  if (!b.isConnected) return;
  b.scrollIntoView({ block: 'center', behavior: 'instant' });
  if (frames > 0) requestAnimationFrame(() => centre(b, frames - 1));
}

// ============================================================================
// Typing bubble, error lines, notes
// ============================================================================

export function typingOn(k) {
  typingOff();
  const dots = chatEl('div', 'typing');
  dots.setAttribute('aria-hidden', 'true');
  dots.append(chatEl('span'), chatEl('span'), chatEl('span'));
  const b = chatEl('div', 'm b first');
  b.setAttribute('role', 'status');
  b.append(chatEl('span', 'srOnly', (BOTS[k] ? BOTS[k].n + ' ' : '') + 'מקליד/ה...'), dots);
  let node = b;
  if (cur === 'community' && BOTS[k]) {
    node = chatEl('div', 'grow f');
    node.append(groupAvatar(k, true), b);
  }
  node.id = 'typingBubble';
  messageList().appendChild(node);
  scrollToEnd();
}

export function typingOff() {
  const t = $('typingBubble');
  if (t) t.remove();
}

export function errMsg(text) {
  const e = chatEl('div', 'm err');
  fillIsolated(e, text);
  e.dir = 'rtl';
  messageList().appendChild(e);
  announce(text);
  scrollToEnd();
}

// Shown only while the list is on screen; a note made behind a key card or another screen is
// dropped, never shown later. Returns the chip, or null when it was dropped.
export function note(text) {
  if (!messagesVisible()) return null;
  const box = messageList();
  const chip = chatEl('div', 'chip');
  fillIsolated(chip, text);
  // The page's own Hebrew sentence, even when it starts with a name or a model id.
  chip.dir = 'rtl';
  box.appendChild(chip);
  announce(text);
  scrollToEnd();
  return chip;
}
