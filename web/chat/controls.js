/* The other controls of the chat screen: back, the chat menu, the Enter key and drafts;
   wireChat attaches their handlers. */

import {
  cardField, chatScreenShown, closeMenu, composerDraft, cur, growComposer, onChatControl,
  openChatPending, updBtn, wireMenu,
} from '../chat-screen/index.js';
import { showCommKeys, stopRun } from '../community/index.js';
import { enterSends, onAttach } from '../composer/index.js';
import { openModels } from '../models/index.js';
import { onApkButton, onMarkAction, wireBubbleMenus } from '../render/index.js';
import { focusListRow, onBack, refreshList, show } from '../shell/index.js';
import { STORE_KEYS, store } from '../store/index.js';
import { apkClick } from './apk-button.js';
import { bubbleActions } from './bubble-actions.js';
import { clearChat } from './clear.js';
import { cancelEdit, isEditing } from './edit.js';
import { toggleFavouriteChat } from './favourite.js';
import { stopAnswer } from './exchange.js';
import { showKey } from './keycard.js';
import { toggleApk, toggleDeep } from './modes.js';
import { onMark } from './retry.js';
import { send, sendClick } from './send.js';
import { isBotChat } from './state.js';
import { wireStoredChanges } from './stored-changes.js';

// Home comes back with the row of the chat just left under focus.
export function back() {
  stopRun();
  closeMenu();
  show('home');
  refreshList();
  focusListRow(cur);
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
  const field = cardField();
  if (field) field.focus();
}

function openModelPicker() {
  openModels();
}

// Escape stops the open chat's answer on its way, else gives up editing a question; Enter sends
// (see above).
function onComposerKey(e) {
  if (e.key === 'Escape' && openChatPending()) {
    e.preventDefault();
    stopAnswer();
    return;
  }
  if (e.key === 'Escape' && isEditing()) {
    e.preventDefault();
    cancelEdit();
    return;
  }
  if (e.key !== 'Enter' || e.shiftKey || e.isComposing) return;
  if (!enterSends()) return;
  e.preventDefault();
  send();
}

function onComposerInput() {
  growComposer();
  updBtn();
  if (cur !== null) store.set(STORE_KEYS.draft(cur), composerDraft());
}

export function wireChat() {
  onChatControl('back', back);
  onBack(chatScreenShown, back);
  wireMenu();
  onChatControl('model', openModelPicker);
  onChatControl('deep', toggleDeep);
  onChatControl('apk', toggleApk);
  onChatControl('key', openKeySettings);
  onChatControl('clear', clearChat);
  onChatControl('fav', toggleFavouriteChat);
  onChatControl('deepSwitch', toggleDeep);
  onChatControl('apkSwitch', toggleApk);
  onChatControl('send', sendClick);
  onChatControl('field', onComposerKey, 'keydown');
  onChatControl('field', onComposerInput, 'input');
  onAttach(updBtn);
  onApkButton(apkClick);
  wireStoredChanges();
  onMarkAction(onMark);
  wireBubbleMenus(bubbleActions);
}
