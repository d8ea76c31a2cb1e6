// Rendering: the list of cards, the status line and the retry button, from the state.

const STATUS = {
  stored: 'מציג הודעות שנשמרו במכשיר',
  noVideos: 'אין סרטונים זמינים בהודעות שהתקבלו.',
  nothingYet: 'עדיין לא התקבלו מבזקים מהמקור.',
  loading: 'טוען מבזקים…',
  staleShown: 'מציג עדכונים שמורים – המקור אינו זמין כרגע',
  unavailable: 'לא ניתן לקבל מבזקים מהמקור כרגע. ייתכן שאין ערוץ RSS נגיש.',
};

function allowedRows() {
  return onlyMedia ? rows.filter(hasMedia) : rows;
}

// The cards for `allowed` in order: kept ones taken from `cards`, new ones built. A key met twice
// yields one card, where it came first.
function cardsFor(allowed) {
  const next = new Map();
  for (const row of allowed) {
    const k = cardKey(row);
    if (!next.has(k)) next.set(k, cards.get(k) || buildCard(row));
  }
  return next;
}

// Brings the list into the order of `next`, touching only cards that are new, gone or moved.
function placeCards(next) {
  const list = document.getElementById('list');
  for (const [k, card] of cards) {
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
  if (someAllowed) return received ? '' : STATUS.stored;
  if (onlyMedia && rows.length) return STATUS.noVideos;
  return late ? STATUS.nothingYet : STATUS.loading;
}

function render() {
  const allowed = allowedRows();
  const next = cardsFor(allowed);
  placeCards(next);
  cards = next;
  const late = Date.now() - started > LATE_MS;
  const someAllowed = next.size > 0;
  setStatus(statusText(someAllowed, late));
  document.getElementById('retry').hidden = !(late && !(received && someAllowed));
}

// After a failed request: what is in hand stays, and the status says the source failed.
function renderFailure() {
  render();
  setStatus(rows.length ? STATUS.staleShown : STATUS.unavailable);
  document.getElementById('retry').hidden = false;
}
