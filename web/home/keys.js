// Keys of the home screen: the nav bar is a tab list (one tab in the Tab order, the arrow keys
// move between tabs, Enter or Space picks one), and the list's rows open on Enter or Space, with
// the up and down arrows moving between them.

import { $ } from '../shell/index.js';

const NAV_TABS = ['navChats', 'navUpd', 'navComm', 'navCalls'];

// The bar is right-to-left: the left arrow goes to the next tab in reading order.
const NAV_MOVES = {
  ArrowLeft: (i, n) => (i + 1) % n,
  ArrowRight: (i, n) => (i - 1 + n) % n,
  Home: () => 0,
  End: (i, n) => n - 1,
};

function moveInNav(e) {
  const move = NAV_MOVES[e.key];
  const at = NAV_TABS.indexOf(e.target.id);
  if (!move || at < 0) return;
  e.preventDefault();
  $(NAV_TABS[move(at, NAV_TABS.length)]).focus();
}

export function wireNavKeys() {
  document.querySelector('#home .nav').addEventListener('keydown', moveInNav);
}

const ROW_STEPS = { ArrowDown: 1, ArrowUp: -1 };

function onListKey(e) {
  const row = e.target;
  if (!row.classList || !row.classList.contains('row')) return;
  if (e.key === 'Enter' || e.key === ' ') {
    e.preventDefault();
    row.click();
    return;
  }
  const step = ROW_STEPS[e.key];
  if (!step) return;
  const rows = Array.from($('list').querySelectorAll('.row'));
  const next = rows[rows.indexOf(row) + step];
  if (!next) return;
  e.preventDefault();
  next.focus();
}

export function wireListKeys() {
  $('list').addEventListener('keydown', onListKey);
}
