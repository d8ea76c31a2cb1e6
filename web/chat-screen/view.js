/* What the chat screen shows under its bar: the message list with the composer (and the
   deep-mode bar in a bot chat), or a key card in the key box in their place. */

import { $ } from '../shell/index.js';

// The list every bubble, note and error line goes into (render draws inside it).
export function messageList() {
  return $('msgs');
}

export function chatScreenShown() {
  return $('chat').classList.contains('on');
}

// Whether the message list is on screen: the chat screen is shown and no key card covers it.
export function messagesVisible() {
  return chatScreenShown() && $('msgs').getClientRects().length > 0;
}

// The key card goes; the list and the composer come back, with the deep-mode bar when `modes`.
export function showMessages(modes) {
  $('keyBox').style.display = 'none';
  $('keyBox').replaceChildren();
  $('msgs').style.display = '';
  $('comp').style.display = '';
  $('deepbar').style.display = modes ? 'flex' : 'none';
}

// The cards take the key box in place of the list, the composer and the deep-mode bar.
export function showCard(...cards) {
  $('msgs').style.display = 'none';
  $('comp').style.display = 'none';
  $('deepbar').style.display = 'none';
  const box = $('keyBox');
  box.replaceChildren(...cards);
  box.style.display = 'block';
}

export function cardShown() {
  return $('keyBox').style.display !== 'none';
}

// Whether `node` (a card, or focus) is inside the key box now.
export function cardHolds(node) {
  return $('keyBox').contains(node);
}

// The first field of the shown card, or null.
export function cardField() {
  return $('keyBox').querySelector('input');
}
