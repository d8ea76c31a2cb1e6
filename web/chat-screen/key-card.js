/* The frame both key cards share (a bot's own and the community's): masked key fields, Enter in
   a field saves as the save button does, the error line, and the stored key opened into its
   field. The cards take the key box with showCard. */

import { chatEl } from '../shell/index.js';

// A masked field for an API key: password type, left to right, never completed or spell-checked.
export function maskedField(id, placeholder) {
  return keyField(id, 'password', placeholder, '');
}

export function keyField(id, type, placeholder, value) {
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

// The card's error line, read out when it changes.
export function cardError(id) {
  const err = chatEl('div', 'kErr');
  err.id = id;
  err.setAttribute('role', 'alert');
  return err;
}

// Enter in any field of the card runs `saveCard`, as the button `save` does, unless the button
// is disabled (a save is under way).
export function saveOnEnter(card, save, saveCard) {
  card.addEventListener('keydown', (e) => {
    if (e.key !== 'Enter' || e.isComposing || e.target.tagName !== 'INPUT') return;
    e.preventDefault();
    if (!save.disabled) saveCard();
  });
}

// The stored key (`load()` unseals it) is opened only into its masked field, and only while the
// card is shown and the user has not started typing there meanwhile. A key that cannot be opened
// leaves the field empty.
export async function prefillField(card, field, load) {
  let key = '';
  try {
    key = await load();
  } catch (_) {
    return;
  }
  if (card.isConnected && field && field.value === '') field.value = key;
}
