// Favourites: the chats the user marked from the chat menu, kept in storage as an array of chat
// ids in the order they were added.

import { STORE_KEYS } from './keys.js';
import { store } from './store.js';

export function favourites() {
  const v = store.get(STORE_KEYS.favourites, []);
  return Array.isArray(v) ? v.filter((id) => typeof id === 'string') : [];
}

export function isFavourite(chatId) {
  return favourites().includes(chatId);
}

// Adds or removes the chat; answers whether it is a favourite now.
export function toggleFavourite(chatId) {
  const list = favourites();
  const on = !list.includes(chatId);
  store.set(STORE_KEYS.favourites, on ? list.concat(chatId) : list.filter((id) => id !== chatId));
  return on;
}
