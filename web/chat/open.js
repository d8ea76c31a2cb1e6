/* Opening a chat of any kind (openChat) and showing its messages (showChat). */

import { showCommKeys, stopRun } from '../community/index.js';
import { clearAtt, closePicker, growInput } from '../composer/index.js';
import { BOTS, KEYS, hasKey } from '../gateway/index.js';
import { closeModels } from '../models/index.js';
import { bubble, jumpToEnd, typingOn } from '../render/index.js';
import { $, IMG, chatEl, cur, gav, refreshList, setCur, show } from '../shell/index.js';
import { STORE_KEYS, hist, loadHist, store } from '../store/index.js';
import { contactAv, contactOf, isContact } from './contacts.js';
import { pending } from './exchange.js';
import { showKey } from './keycard.js';
import { idle, refreshDeep, setSub } from './modes.js';
import { updBtn } from './send.js';
import { busy, isBotChat } from './state.js';
import { noteChatOpened } from './hooks.js';
import { closeMenu } from './menu.js';

const CHAT_BANNERS = {
  community: 'ה-AI בקהילה רואים את כל ההודעות, עונים לך ומגיבים זה לזה. ההודעות נשלחות ישירות לשירותים באמצעות מפתחות ה-API שלך.',
  contact: 'הודעה שתשלח כאן תיפתח בVezizov האמיתי של המכשיר שלך, מוכנה לשליחה למספר שהזנת.',
};

function botBanner(k) {
  return 'ההודעות נשלחות ישירות אל ' + BOTS[k].n + ' באמצעות מפתח ה-API שלך. המפתח וההיסטוריה נשמרים רק במכשיר שלך.';
}

// ============================================================================
// Header, menu and composer of the opened chat
// ============================================================================

function chatHeader(id) {
  const av = $('cavw');
  if (id === 'community') {
    $('cname').textContent = 'הקהילה';
    av.innerHTML = gav(40);
  } else if (isContact(id)) {
    const c = contactOf(id);
    $('cname').textContent = c ? c.name : 'איש קשר';
    // contactAv escapes the letter it draws; "?" stands for a contact that no longer exists.
    av.innerHTML = contactAv(c ? c.name : '', 40);
  } else {
    $('cname').textContent = BOTS[id].n;
    const img = chatEl('img', 'av');
    img.src = IMG[id];
    img.alt = '';
    img.width = 40;
    img.height = 40;
    av.replaceChildren(img);
  }
}

function chatMenu(id) {
  const bot = isBotChat(id);
  for (const item of ['mModel', 'mDeep', 'mApk']) $(item).style.display = bot ? '' : 'none';
  $('mKey').style.display = isContact(id) ? 'none' : '';
  $('mKey').textContent = id === 'community' ? 'מפתחות API' : 'מפתח API והגדרות';
}

function composerPlaceholder(id) {
  if (id === 'community') return 'הודעה לקהילה';
  return isContact(id) ? 'הודעה בVezizov' : 'הודעה';
}

function loadDraft(id) {
  const d = store.get(STORE_KEYS.draft(id), '');
  const inp = $('inp');
  inp.value = typeof d === 'string' ? d : '';
  growInput();
}

// ============================================================================
// openChat / showChat
// ============================================================================

// A chat id the page can open: a bot key, the community, or a contact chat id.
function isChatId(id) {
  return isBotChat(id) || id === 'community' || isContact(id);
}

export function openChat(id) {
  if (!isChatId(id)) return;
  noteChatOpened();
  stopRun();
  setCur(id);
  store.set(STORE_KEYS.lastChat, id);
  clearAtt();
  closePicker();
  chatHeader(id);
  chatMenu(id);
  $('inp').placeholder = composerPlaceholder(id);
  loadHist(id);
  show('chat');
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

// Beside the list (a wide window) the caret goes where the user will type: the composer or the
// key card's first field. A narrow window shows the chat alone, and focus moves to its name so
// that it does not stay on the home row that is now hidden.
function focusOpenedChat() {
  const field = $('keyBox').style.display === 'none' ? $('inp') : $('keyBox').querySelector('input');
  if ($('home').classList.contains('desktopSide') && field) field.focus();
  else $('cname').focus({ preventScroll: true });
}

// Whether the open chat shows its messages rather than a key card.
export function showsMessages() {
  return !isBotChat(cur) || hasKey(cur);
}

function bannerText() {
  if (cur === 'community') return CHAT_BANNERS.community;
  return isContact(cur) ? CHAT_BANNERS.contact : botBanner(cur);
}

export function showChat() {
  $('keyBox').style.display = 'none';
  $('keyBox').replaceChildren();
  $('msgs').style.display = '';
  $('comp').style.display = '';
  $('deepbar').style.display = isBotChat(cur) ? 'flex' : 'none';
  const box = $('msgs');
  box.replaceChildren(chatEl('div', 'chip', 'היום'), chatEl('div', 'enc', '🔒 ' + bannerText()));
  // Answers are built as they come near the screen: the end at once, the rest when scrolled to.
  for (const m of hist[cur] || []) bubble(m, true);
  for (const e of box.children) e.classList.add('still');
  // A chat whose answer is still pending shows that it is being written.
  if (busy && pending && pending.k === cur) typingOn(cur);
  jumpToEnd();
  updBtn();
}
