/* The chat menu's favourite item: it adds the open chat to the favourites the home list filters
   by, or removes it, and says which it did. */

import { cur, setMenuText } from '../chat-screen/index.js';
import { announce, refreshList } from '../shell/index.js';
import { isFavourite, toggleFavourite } from '../store/index.js';

export function showFavouriteItem(chatId) {
  setMenuText('fav', isFavourite(chatId) ? 'הסרה מהמועדפים' : 'הוספה למועדפים');
}

export function toggleFavouriteChat() {
  if (cur === null) return;
  const on = toggleFavourite(cur);
  showFavouriteItem(cur);
  announce(on ? "הצ'אט נוסף למועדפים" : "הצ'אט הוסר מהמועדפים");
  refreshList();
}
