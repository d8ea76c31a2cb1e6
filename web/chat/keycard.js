/* The key card of a bot chat (showKey): paste the API key, choose the model, save and start;
   below it the signing section of the package builder (signing-card.js). The key is sealed by
   the vault before it is stored; the field is a masked password field (the frame both key cards
   share is the chat screen's). */

import {
  cardError, cardHolds, cur, focusComposer, keyField, maskedField, prefillField, saveOnEnter,
  showCard,
} from '../chat-screen/index.js';
import { failureText } from '../failure-text.js';
import { BOTS, getModel, loadKey, saveKey } from '../gateway/index.js';
import { chatEl, refreshList } from '../shell/index.js';
import { STORE_KEYS, store } from '../store/index.js';
import { showChat } from './messages.js';
import { signingCard } from './signing-card.js';
import { isBotChat } from './state.js';
import { noteKeySaved } from './hooks.js';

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
  const key = maskedField('kIn', 'הדבק כאן');
  const model = keyField('mIn', 'text', '', getModel(k));
  const save = chatEl('button', 'btn', 'שמור והתחל');
  save.id = 'kSave';
  save.type = 'button';
  const err = cardError('kErr');
  card.append(
    chatEl('h3', '', 'חיבור ל' + BOTS[k].n),
    chatEl('p', '', 'כדי לשוחח, הדבק כאן מפתח API. המפתח נשמר רק במכשיר שלך.'),
    link,
    fieldLabel('kIn', 'מפתח API'),
    key,
    fieldLabel('mIn', 'דגם'),
    model,
    save,
    err);
  const saveCard = () => saveKeyCard(k, { card, key, model, save, err });
  save.addEventListener('click', saveCard);
  saveOnEnter(card, save, saveCard);
  return { card, key };
}

export function showKey() {
  const k = cur;
  if (!isBotChat(k)) return;
  const { card, key } = keyCard(k);
  showCard(card, signingCard());
  prefillField(card, key, () => loadKey(k));
}

async function saveKeyCard(k, { card, key, model, save, err }) {
  const value = key.value.trim();
  if (!value) {
    key.focus();
    return;
  }
  const modelName = model.value.trim() || BOTS[k].model;
  save.disabled = true;
  err.textContent = '';
  try {
    await saveKey(k, value);
  } catch (e) {
    save.disabled = false;
    err.textContent = failureText(e);
    return;
  }
  store.set(STORE_KEYS.model(k), modelName);
  // The list beside the chat (two-pane layout) shows which bots have a key.
  refreshList();
  // The user may have left the card while the key was being sealed.
  if (cur !== k || !cardHolds(save)) return;
  const focusWasOnCard = cardHolds(document.activeElement);
  showChat();
  // The card is gone; the caret goes where the conversation starts.
  if (focusWasOnCard) focusComposer();
  noteKeySaved(k);
}
