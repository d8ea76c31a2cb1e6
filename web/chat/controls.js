/* The other controls of the chat screen: back, the chat menu, the Enter key and drafts;
   wireChat attaches their handlers. */

import { onCommunityView, showCommKeys, stopRun } from '../community/index.js';
import { growInput, onAttach } from '../composer/index.js';
import { openModels } from '../models/index.js';
import { onApkButton } from '../render/index.js';
import { $, cur, refreshList, show } from '../shell/index.js';
import { STORE_KEYS, store } from '../store/index.js';
import { apkClick } from './apk-button.js';
import { clearChat } from './clear.js';
import { showKey } from './keycard.js';
import { closeMenu, wireMenu } from './menu.js';
import { setSub, toggleApk, toggleDeep } from './modes.js';
import { showChat } from './open.js';
import { send, sendClick, setRunning, updBtn } from './send.js';
import { isBotChat } from './state.js';

// Above this window width the Enter key sends; below it adds a line, as on a phone.
const ENTER_SENDS_ABOVE = 700;

// Home comes back with the row of the chat just left under focus.
export function back() {
  stopRun();
  closeMenu();
  show('home');
  refreshList();
  const row = document.querySelector('#list [data-chat="' + CSS.escape(String(cur)) + '"]');
  (row || $('q')).focus();
}

// The card's first field takes focus, so the menu's keyboard user lands where to paste.
function openKeySettings() {
  if (cur === 'community') {
    showCommKeys(true);
  } else if (isBotChat(cur)) {
    showKey();
  } else {
    return;
  }
  const field = $('keyBox').querySelector('input');
  if (field) field.focus();
}

function openModelPicker() {
  openModels();
}

function onComposerKey(e) {
  if (e.key !== 'Enter' || e.shiftKey || e.isComposing) return;
  if (window.innerWidth <= ENTER_SENDS_ABOVE) return;
  e.preventDefault();
  send();
}

function onComposerInput() {
  growInput();
  updBtn();
  if (cur !== null) store.set(STORE_KEYS.draft(cur), $('inp').value);
}

export function wireChat() {
  $('back').addEventListener('click', back);
  wireMenu();
  $('mModel').addEventListener('click', openModelPicker);
  $('mDeep').addEventListener('click', toggleDeep);
  $('mApk').addEventListener('click', toggleApk);
  $('mKey').addEventListener('click', openKeySettings);
  $('mClear').addEventListener('click', clearChat);
  $('deepBtn').addEventListener('click', toggleDeep);
  $('apkBtn').addEventListener('click', toggleApk);
  $('send').addEventListener('click', sendClick);
  $('inp').addEventListener('keydown', onComposerKey);
  $('inp').addEventListener('input', onComposerInput);
  onAttach(updBtn);
  onCommunityView({ setSub, setRunning, showChat });
  onApkButton(apkClick);
}
