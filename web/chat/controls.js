/* The other controls of the chat screen: back, the chat menu, clear chat, the Enter key and
   drafts; wireChat attaches their handlers. */

import { onCommunityView, showCommKeys, stopRun } from '../community/index.js';
import { growInput, onAttach } from '../composer/index.js';
import { openModels } from '../models/index.js';
import { onApkButton } from '../render/index.js';
import { $, cur, refreshList, show } from '../shell/index.js';
import { STORE_KEYS, hist, store } from '../store/index.js';
import { apkClick } from './apk-button.js';
import { showKey } from './keycard.js';
import { idle, setSub, toggleApk, toggleDeep } from './modes.js';
import { showChat, showsMessages } from './open.js';
import { send, sendClick, setRunning, updBtn } from './send.js';
import { isBotChat } from './state.js';

// Above this window width the Enter key sends; below it adds a line, as on a phone.
const ENTER_SENDS_ABOVE = 700;

export function back() {
  stopRun();
  refreshList();
  show('home');
}

function clearChat() {
  if (cur === null) return;
  stopRun();
  hist[cur] = [];
  store.set(STORE_KEYS.history(cur), []);
  if (showsMessages()) showChat();
  setSub(idle(), false);
}

function toggleMenu(e) {
  e.stopPropagation();
  $('menu').classList.toggle('on');
}

function openKeySettings() {
  if (cur === 'community') {
    showCommKeys(true);
  } else if (isBotChat(cur)) {
    showKey();
  }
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
  $('dots').addEventListener('click', toggleMenu);
  // Any click on the page closes the menu, an item's click after its own action.
  document.addEventListener('click', () => $('menu').classList.remove('on'));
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
