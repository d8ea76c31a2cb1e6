/* Opening a chat of any kind (openChat): its header, menu, composer and draft, then its messages
   or its key card. */

import {
  cardField, cardShown, closeMenu, cur, focusChatName, focusComposer, setChatHeader,
  setComposerPlaceholder, setDialLabel, setComposerText, setCur, setMenuText, setPendingDial, setSub,
  showMenuItem,
} from '../chat-screen/index.js';
import { showCommKeys, stopRun } from '../community/index.js';
import { clearAtt, closePicker } from '../composer/index.js';
import { BOTS, KEYS, hasKey } from '../gateway/index.js';
import { closeModels } from '../models/index.js';
import { IMG, chatEl, gav, markOpened, refreshList, show, sidePaneShown } from '../shell/index.js';
import { drawTo, revealMessage } from '../render/index.js';
import { STORE_KEYS, loadHist, messageAt, store } from '../store/index.js';
import { contactAv, contactOf, isContact } from './contacts.js';
import { endEdit } from './edit.js';
import { showFavouriteItem } from './favourite.js';
import { showKey } from './keycard.js';
import { showChat } from './messages.js';
import { idle, refreshDeep } from './modes.js';
import { isBotChat } from './state.js';

// ============================================================================
// Header, menu and composer of the opened chat
// ============================================================================

function chatHeader(id) {
  if (id === 'community') {
    setChatHeader('הקהילה', gav(40));
  } else if (isContact(id)) {
    const c = contactOf(id);
    // contactAv escapes the letter it draws; "?" stands for a contact that no longer exists.
    setChatHeader(c ? c.name : 'איש קשר', contactAv(c ? c.name : '', 40));
  } else {
    const img = chatEl('img', 'av');
    img.src = IMG[id];
    img.alt = '';
    img.width = 40;
    img.height = 40;
    setChatHeader(BOTS[id].n, img);
  }
  // The phone icon calls a bot chat's own bot; elsewhere it calls Gemini.
  setDialLabel('חיוג ל' + BOTS[isBotChat(id) ? id : 'gemini'].n);
}

function chatMenu(id) {
  const bot = isBotChat(id);
  for (const item of ['model', 'deep', 'apk']) showMenuItem(item, bot);
  showMenuItem('key', !isContact(id));
  setMenuText('key', id === 'community' ? 'מפתחות API' : 'מפתח API והגדרות');
  showFavouriteItem(id);
}

function composerPlaceholder(id) {
  if (id === 'community') return 'הודעה לקהילה';
  return isContact(id) ? 'הודעה בVezizov' : 'הודעה';
}

function loadDraft(id) {
  const d = store.get(STORE_KEYS.draft(id), '');
  setComposerText(typeof d === 'string' ? d : '');
}

// ============================================================================
// openChat
// ============================================================================

// A chat id the page can open: a bot key, the community, or a contact chat id.
function isChatId(id) {
  return isBotChat(id) || id === 'community' || isContact(id);
}

export function openChat(id) {
  if (!isChatId(id)) return;
  // A call waiting for a Gemini key is given up when another chat (or the same) opens.
  setPendingDial(false);
  stopRun();
  endEdit();
  setCur(id);
  store.set(STORE_KEYS.lastChat, id);
  clearAtt();
  closePicker();
  chatHeader(id);
  chatMenu(id);
  setComposerPlaceholder(composerPlaceholder(id));
  loadHist(id);
  show('chat');
  markOpened();
  loadDraft(id);
  closeMenu();
  closeModels();
  if (id === 'community') {
    setSub(idle(), false);
    if (KEYS.some((k) => !hasKey(k)) && !store.get(STORE_KEYS.communitySkip, false)) {
      showCommKeys(false);
    } else {
      showChat();
    }
  } else if (isContact(id)) {
    setSub(idle(), false);
    showChat();
  } else {
    refreshDeep();
    if (hasKey(id)) showChat();
    else showKey();
  }
  // Beside the list, the opened chat's row is marked.
  refreshList();
  focusOpenedChat();
}

// Opens a chat at its message stored under `seq` (a search found it there): read from the store
// when it is older than what the chat opens with, drawn, scrolled to and marked. A message that
// is not on screen (a key card covers the chat) leaves the chat as openChat shows it.
export async function openChatAt(id, seq) {
  openChat(id);
  const m = await messageAt(id, seq);
  if (m && cur === id && drawTo(m)) revealMessage(m);
}

// Beside the list (a wide window) the caret goes where the user will type: the composer or the
// key card's first field. A narrow window shows the chat alone, and focus moves to its name so
// that it does not stay on the home row that is now hidden.
function focusOpenedChat() {
  const field = cardShown() ? cardField() : null;
  if (!sidePaneShown() || (cardShown() && !field)) focusChatName();
  else if (field) field.focus();
  else focusComposer();
}
