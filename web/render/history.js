/* A chat's history in the message list (drawHistory): its newest messages under the banner, and
   older ones put above as the list nears its top (scrolled there, or Home and PageUp on the
   list), first from the chat's working copy, then read from the store. What is on screen stays
   where it is while older messages go in above it. */

import { cur, messageList } from '../chat-screen/index.js';
import { chatEl } from '../shell/index.js';
import { hasOlder, hist, loadOlder } from '../store/index.js';
import { bubble } from './bubble.js';
import { madeAbove } from './near.js';

// Messages drawn at once: when the chat opens, and each time the list nears its top.
const PAGE = 50;

// The list shown: its chat, the oldest message drawn (null for a list drawn empty, which has
// nothing older) and whether older messages are being read.
let shown = null;
let wired = false;
// A batch put in above while a smooth scroll (a key, a wheel) still runs would be carried on past
// it by that scroll, so it waits until the scroll has ended: the list told so, or no scroll for
// QUIET_MS.
const QUIET_MS = 120;
let scrolledAt = 0;
let scrollEnded = true;

function still() {
  return scrollEnded || performance.now() - scrolledAt >= QUIET_MS;
}

function listOf(chat) {
  return Array.isArray(hist[chat]) ? hist[chat] : [];
}

function markStill(nodes) {
  for (const e of nodes) e.classList.add('still');
}

/* ---------- joining a batch to what was drawn below it ---------- */

// The batch ends where the drawn list begins: a date line for the same day is dropped, and a
// message from the batch's last sender no longer starts a group.
function join(box, below) {
  let next = below.firstElementChild;
  const lines = box.querySelectorAll(':scope > .dayLine');
  const lastLine = lines[lines.length - 1];
  if (next && next.classList.contains('dayLine') && lastLine &&
    next.dataset.day === lastLine.dataset.day) {
    next.remove();
    next = below.firstElementChild;
  }
  const last = box.lastElementChild;
  if (!next || !last || !next.dataset.k || next.dataset.k !== last.dataset.k) return;
  next.classList.remove('f');
  const b = next.classList.contains('m') ? next : next.querySelector(':scope > .m');
  if (b) {
    b.classList.remove('first');
    const name = b.querySelector(':scope > .sn');
    if (name) name.remove();
  }
  const av = next.querySelector(':scope > .ga');
  if (av) av.style.visibility = 'hidden';
}

// The first element after the banner whose bottom is inside the visible area, date lines passed
// over (the one that opens the list may go when a batch of the same day comes above).
function firstVisible(box) {
  const top = box.getBoundingClientRect().top;
  for (let e = box.firstElementChild.nextElementSibling; e; e = e.nextElementSibling) {
    if (!e.classList.contains('dayLine') && e.getBoundingClientRect().bottom > top) return e;
  }
  return null;
}

// Draws `batch` (older than everything drawn) above the drawn list, after the banner; the
// element at the top of the visible area stays where it was.
function putAbove(box, batch) {
  const banner = box.firstElementChild;
  const anchor = firstVisible(box) || banner;
  const anchorTop = anchor.getBoundingClientRect().top;
  const below = document.createDocumentFragment();
  while (banner.nextSibling) below.appendChild(banner.nextSibling);
  madeAbove(() => {
    for (const m of batch) bubble(m, true);
  });
  markStill([...box.children].slice(1));
  join(box, below);
  box.appendChild(below);
  box.style.scrollBehavior = 'auto';
  box.scrollTop += anchor.getBoundingClientRect().top - anchorTop;
  box.style.scrollBehavior = '';
}

/* ---------- older messages as the top nears ---------- */

function nearTop(box) {
  return box.getClientRects().length > 0 && box.scrollTop < box.clientHeight;
}

// The messages of the working copy just older than those drawn, at most PAGE; null when the
// working copy no longer holds the oldest drawn (it was read again, and is drawn again).
function olderInMemory(s) {
  const list = listOf(s.chat);
  const at = list.indexOf(s.oldest);
  return at < 0 ? null : list.slice(Math.max(0, at - PAGE), at);
}

async function showOlder() {
  const s = shown;
  const box = messageList();
  if (!s || !s.oldest || s.loading || s.chat !== cur || !nearTop(box)) return;
  let batch = olderInMemory(s);
  if (batch && !batch.length && hasOlder(s.chat)) {
    s.loading = true;
    try {
      await loadOlder(s.chat, PAGE);
    } catch (_) {
      // Left for the next time the top comes near.
    }
    s.loading = false;
    if (shown !== s) return;
    batch = olderInMemory(s);
  }
  if (!batch || !batch.length) return;
  if (!still()) {
    setTimeout(showOlder, QUIET_MS);
    return;
  }
  putAbove(box, batch);
  s.oldest = batch[0];
  // Short messages may not fill the screen above: the next batch follows in a later task.
  if (nearTop(box)) setTimeout(showOlder, 0);
}

function wireList(box) {
  if (wired) return;
  wired = true;
  box.addEventListener('scroll', () => {
    scrolledAt = performance.now();
    scrollEnded = false;
    showOlder();
  }, { passive: true });
  box.addEventListener('scrollend', () => {
    scrollEnded = true;
    showOlder();
  });
}

// The list holds the banner and the newest messages of `chat`'s working copy under their date
// lines; answers are built as they come near the screen. Once the caller has placed the list
// (at its end), older messages follow while its top is on screen.
export function drawHistory(chat, banner) {
  const box = messageList();
  box.replaceChildren(chatEl('div', 'enc', '🔒 ' + banner));
  const list = listOf(chat);
  const from = Math.max(0, list.length - PAGE);
  for (const m of list.slice(from)) bubble(m, true);
  markStill(box.children);
  shown = { chat, oldest: list[from] || null, loading: false };
  wireList(box);
  queueMicrotask(showOlder);
}

// Draws above the list every message of the open chat's working copy from `m` to the oldest
// drawn, so that `m` is on screen to be scrolled to; answers whether `m` is drawn.
export function drawTo(m) {
  const s = shown;
  if (!s || s.chat !== cur || !s.oldest) return false;
  const list = listOf(s.chat);
  const from = list.indexOf(m);
  const to = list.indexOf(s.oldest);
  if (from < 0 || to < 0) return false;
  if (from < to) {
    putAbove(messageList(), list.slice(from, to));
    s.oldest = m;
  }
  return true;
}
