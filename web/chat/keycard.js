/* The key card of a bot chat (showKey): paste the API key, choose the model, save and start;
   below it the signing section of the package builder (signing-card.js). The key is sealed by
   the vault before it is stored; the field is a masked password field. */

import { BOTS, getModel, loadKey, saveKey } from '../gateway/index.js';
import { $, chatEl, cur, refreshList } from '../shell/index.js';
import { STORE_KEYS, store } from '../store/index.js';
import { showChat } from './open.js';
import { signingCard } from './signing-card.js';
import { isBotChat } from './state.js';
import { noteKeySaved } from './hooks.js';

function keyField(id, type, placeholder, value) {
  const f = chatEl('input');
  f.id = id;
  f.type = type;
  f.dir = 'ltr';
  f.autocomplete = 'off';
  f.spellcheck = false;
  if (placeholder) f.placeholder = placeholder;
  f.value = value;
  return f;
}

function fieldLabel(id, text) {
  const l = chatEl('label', 'lb', text);
  l.htmlFor = id;
  return l;
}

function keyCard(k) {
  const card = chatEl('div', 'card');
  const link = chatEl('a', '', 'לקבלת מפתח API');
  link.href = BOTS[k].link;
  link.target = '_blank';
  link.rel = 'noopener noreferrer';
  const save = chatEl('button', 'btn', 'שמור והתחל');
  save.id = 'kSave';
  save.type = 'button';
  const err = chatEl('div', 'kErr');
  err.id = 'kErr';
  err.setAttribute('role', 'alert');
  card.append(
    chatEl('h3', '', 'חיבור ל' + BOTS[k].n),
    chatEl('p', '', 'כדי לשוחח, הדבק כאן מפתח API. המפתח נשמר רק במכשיר שלך.'),
    link,
    fieldLabel('kIn', 'מפתח API'),
    keyField('kIn', 'password', 'הדבק כאן', ''),
    fieldLabel('mIn', 'דגם'),
    keyField('mIn', 'text', '', getModel(k)),
    save,
    err);
  save.addEventListener('click', () => saveKeyCard(k));
  // Enter in either field saves, as the button does.
  card.addEventListener('keydown', (e) => {
    if (e.key !== 'Enter' || e.isComposing || e.target.tagName !== 'INPUT') return;
    e.preventDefault();
    if (!save.disabled) saveKeyCard(k);
  });
  return card;
}

export function showKey() {
  const k = cur;
  if (!isBotChat(k)) return;
  $('msgs').style.display = 'none';
  $('comp').style.display = 'none';
  $('deepbar').style.display = 'none';
  const card = keyCard(k);
  const box = $('keyBox');
  box.replaceChildren(card, signingCard());
  box.style.display = 'block';
  prefillKey(k, card);
}

// The stored key is opened only into the masked field, and only if the user has not started
// typing there meanwhile.
async function prefillKey(k, card) {
  let key = '';
  try {
    key = await loadKey(k);
  } catch (_) {
    return;
  }
  const f = card.querySelector('#kIn');
  if (card.isConnected && f && f.value === '') f.value = key;
}

async function saveKeyCard(k) {
  const card = $('keyBox');
  const kIn = $('kIn');
  const key = kIn.value.trim();
  if (!key) {
    kIn.focus();
    return;
  }
  const model = $('mIn').value.trim() || BOTS[k].model;
  const save = $('kSave');
  save.disabled = true;
  $('kErr').textContent = '';
  try {
    await saveKey(k, key);
  } catch (e) {
    save.disabled = false;
    $('kErr').textContent = e && e.message ? String(e.message) : String(e);
    return;
  }
  store.set(STORE_KEYS.model(k), model);
  // The list beside the chat (two-pane layout) shows which bots have a key.
  refreshList();
  // The user may have left the card while the key was being sealed.
  if (cur !== k || !card.contains(save)) return;
  const focusWasOnCard = card.contains(document.activeElement);
  showChat();
  // The card is gone; the caret goes where the conversation starts.
  if (focusWasOnCard) $('inp').focus();
  noteKeySaved(k);
}
