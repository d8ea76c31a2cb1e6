// Home tabs: homeTab, setHomeTab, renderList, and the wiring of the nav bar, the search field
// and the updates screen's back button.

import { handleCallback } from '../bridge/index.js';
import { openChat } from '../chat/index.js';
import { $, drawListWith } from '../shell/index.js';
import { renderCalls } from './calls.js';
import { renderChats } from './chats.js';
import { wireContacts } from './contact-sheet.js';
import { closeUpdates, renderUpdates } from './updates.js';
import { cancelPendingDial } from '../voice/index.js';

export let homeTab = 'chats';

const HOME_NAV = { navChats: 'chats', navUpd: 'updates', navCalls: 'calls' };

export function setHomeTab(t) {
  homeTab = t;
  for (const id in HOME_NAV) $(id).classList.toggle('on', HOME_NAV[id] === t);
  const chats = t === 'chats';
  $('searchBar').style.display = chats ? 'flex' : 'none';
  $('chipsBar').style.display = chats ? 'flex' : 'none';
  $('fabBtn').style.display = chats ? 'grid' : 'none';
  renderList();
}

// Rebuilt from storage every time, so the list always shows what is stored.
export function renderList() {
  const list = $('list');
  if (homeTab === 'updates') {
    list.replaceChildren();
    renderUpdates(list);
    return;
  }
  const rows = document.createDocumentFragment();
  if (homeTab === 'calls') renderCalls(rows);
  else renderChats(rows);
  list.replaceChildren(rows);
}

export function wireHome() {
  drawListWith(renderList);
  for (const id in HOME_NAV) {
    $(id).addEventListener('click', () => {
      // A call waiting for a Gemini key is given up when the user goes elsewhere.
      cancelPendingDial();
      setHomeTab(HOME_NAV[id]);
    });
  }
  $('navComm').addEventListener('click', () => openChat('community'));
  $('q').addEventListener('input', renderList);
  $('updBack').addEventListener('click', closeUpdates);
  wireContacts();
  // The account shows on the updates tab only.
  handleCallback('accountChanged', () => {
    if (homeTab === 'updates') renderList();
  });
}
