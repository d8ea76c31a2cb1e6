// Rendering: the list of cards, the status line and the retry button, from the state.

import { buildCard } from './cards.js';
import { cardKey, hasMedia } from './rows.js';
import { LATE_MS, state } from './state.js';

const STATUS = {
  stored: 'מציג הודעות שנשמרו במכשיר',
  noVideos: 'אין סרטונים זמינים בהודעות שהתקבלו.',
  nothingYet: 'עדיין לא התקבלו מבזקים מהמקור.',
  loading: 'טוען מבזקים…',
  staleShown: 'מציג עדכונים שמורים – המקור אינו זמין כרגע',
  unavailable: 'לא ניתן לקבל מבזקים מהמקור כרגע. ייתכן שאין ערוץ RSS נגיש.',
};

function allowedRows() {
  return state.onlyMedia ? state.rows.filter(hasMedia) : state.rows;
}

// The cards for `allowed` in order: kept ones taken from `cards`, new ones built. A key met twice
// yields one card, where it came first.
function cardsFor(allowed) {
  const next = new Map();
  for (const row of allowed) {
    const k = cardKey(row);
    if (!next.has(k)) next.set(k, state.cards.get(k) || buildCard(row));
  }
  return next;
}

// Brings the list into the order of `next`, touching only cards that are new, gone or moved.
function placeCards(next) {
  const list = document.getElementById('list');
  for (const [k, card] of state.cards) {
    if (!next.has(k)) card.remove();
  }
  let at = 0;
  for (const card of next.values()) {
    const here = list.children[at] || null;
    if (here !== card) list.insertBefore(card, here);
    at += 1;
  }
}

function setStatus(text) {
  document.getElementById('status').textContent = text;
}

function statusText(someAllowed, late) {
  if (someAllowed) return state.received ? '' : STATUS.stored;
  if (state.onlyMedia && state.rows.length) return STATUS.noVideos;
  return late ? STATUS.nothingYet : STATUS.loading;
}

export function render() {
  const allowed = allowedRows();
  const next = cardsFor(allowed);
  placeCards(next);
  state.cards = next;
  const late = Date.now() - state.started > LATE_MS;
  const someAllowed = next.size > 0;
  setStatus(statusText(someAllowed, late));
  document.getElementById('retry').hidden = !(late && !(state.received && someAllowed));
}

// After a failed request: what is in hand stays, and the status says the source failed.
export function renderFailure() {
  render();
  setStatus(state.rows.length ? STATUS.staleShown : STATUS.unavailable);
  document.getElementById('retry').hidden = false;
}
