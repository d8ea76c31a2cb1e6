// Keys of the home screen: the nav bar is a tab list (one tab in the Tab order, the arrow keys
// move between tabs, Enter or Space picks one), and the list's rows open on Enter or Space, with
// the up and down arrows, Home and End moving between them.

import { $, moveFocusAmong } from '../shell/index.js';

const NAV_TABS = ['navChats', 'navUpd', 'navComm', 'navCalls'];

function moveInNav(e) {
  if (!NAV_TABS.includes(e.target.id)) return;
  moveFocusAmong(e, NAV_TABS.map((id) => $(id)), { axis: 'rtlRow' });
}

export function wireNavKeys() {
  document.querySelector('#home .nav').addEventListener('keydown', moveInNav);
}

function onListKey(e) {
  const row = e.target;
  if (!row.classList || !row.classList.contains('row')) return;
  if (e.key === 'Enter' || e.key === ' ') {
    e.preventDefault();
    row.click();
    return;
  }
  moveFocusAmong(e, Array.from($('list').querySelectorAll('.row')), { wrap: false });
}

export function wireListKeys() {
  $('list').addEventListener('keydown', onListKey);
}

// Focus on the row of chat `id` in the list, or on the search field when the list has none (the
// chat just left, when home comes back).
export function focusChatRow(id) {
  const row = $('list').querySelector('[data-chat="' + CSS.escape(String(id)) + '"]');
  (row || $('q')).focus();
}
