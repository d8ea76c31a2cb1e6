// Home tabs: homeTab, setHomeTab, renderList, and wireHome: the nav bar, the search field, the
// list's keys, the updates screen, the new-contact sheet and the home screen's buttons.

import { handleCallback } from '../bridge/index.js';
import { openChat } from '../chat/index.js';
import { $, drawListWith } from '../shell/index.js';
import { onHistSaved, prepareSearch } from '../store/index.js';
import { renderCalls } from './calls.js';
import { renderChats } from './chats.js';
import { wireChips } from './chips.js';
import { wireContacts } from './contact-sheet.js';
import { wireHomeControls } from './controls.js';
import { focusChatRow, wireListKeys, wireNavKeys } from './keys.js';
import { markSeen, wireUnread } from './unread.js';
import { renderUpdates, wireUpdates } from './updates.js';
import { cancelPendingDial } from '../voice/index.js';

export let homeTab = 'chats';

const HOME_NAV = { navChats: 'chats', navUpd: 'updates', navCalls: 'calls' };

export function setHomeTab(t) {
  homeTab = t;
  for (const id in HOME_NAV) {
    const on = HOME_NAV[id] === t;
    $(id).classList.toggle('on', on);
    $(id).setAttribute('aria-selected', String(on));
    $(id).tabIndex = on ? 0 : -1;
    if (on) $('list').setAttribute('aria-labelledby', id);
  }
  const chats = t === 'chats';
  $('searchBar').style.display = chats ? 'flex' : 'none';
  $('chipsBar').style.display = chats ? 'flex' : 'none';
  $('fabBtn').style.display = chats ? 'grid' : 'none';
  // The list leaves room at its end for the floating add button, so it never hides a row.
  $('list').classList.toggle('fabRoom', chats);
  renderList();
}

// The focused chat row keeps focus across a redraw (its element is new).
function focusedChat() {
  const a = document.activeElement;
  return a && $('list').contains(a) && a.dataset.chat ? a.dataset.chat : null;
}

// Rebuilt from storage every time, so the list always shows what is stored.
export function renderList() {
  const list = $('list');
  const focused = focusedChat();
  if (homeTab === 'updates') {
    list.replaceChildren();
    renderUpdates(list);
    return;
  }
  const rows = document.createDocumentFragment();
  if (homeTab === 'calls') renderCalls(rows);
  else renderChats(rows);
  list.replaceChildren(rows);
  if (focused) {
    const row = list.querySelector('[data-chat="' + CSS.escape(focused) + '"]');
    if (row) row.focus({ preventScroll: true });
  }
}

// Messages are stored in bursts (a question, then its answer; a community round); the list is
// drawn again once per burst, and only while it is on screen.
let redrawQueued = false;

function redrawAfterSave() {
  if (redrawQueued) return;
  redrawQueued = true;
  queueMicrotask(() => {
    redrawQueued = false;
    if ($('home').classList.contains('on')) renderList();
  });
}

// A chat just opened or left: the one on screen is seen, and the list shows it.
function seenAndDrawn() {
  markSeen();
  renderList();
}

export function wireHome() {
  drawListWith(seenAndDrawn, focusChatRow);
  onHistSaved(redrawAfterSave);
  wireUnread(redrawAfterSave);
  wireChips(renderList);
  for (const id in HOME_NAV) {
    $(id).addEventListener('click', () => {
      // A call waiting for a Gemini key is given up when the user goes elsewhere.
      cancelPendingDial();
      setHomeTab(HOME_NAV[id]);
    });
  }
  $('navComm').addEventListener('click', () => openChat('community'));
  wireNavKeys();
  wireListKeys();
  $('q').addEventListener('input', renderList);
  // The messages' index is read as the field takes focus, so the first words typed find at once.
  $('q').addEventListener('focus', prepareSearch);
  wireUpdates();
  wireContacts();
  wireHomeControls();
  // The account shows on the updates tab only.
  handleCallback('accountChanged', () => {
    if (homeTab === 'updates') renderList();
  });
}
