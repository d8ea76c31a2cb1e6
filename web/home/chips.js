// The chips over the chats: "הכל" shows every chat, "שלא נקראו" the chats with unread answers,
// "מועדפים" the favourites. They are toggle buttons of which one is pressed: pressing the pressed
// filter again goes back to all.

import { $ } from '../shell/index.js';
import { favourites } from '../store/index.js';

const CHIP_FILTERS = { all: 'chipAll', unread: 'chipUnread', favourites: 'chipFav' };

const EMPTY_TEXT = {
  unread: 'אין צ\'אטים עם הודעות שלא נקראו',
  favourites: 'אין צ\'אטים מועדפים. מוסיפים צ\'אט למועדפים מהתפריט שלו.',
};

let chipFilter = 'all';

// The test a chat id passes under the pressed chip, given the unread counts.
export function chipTest(counts) {
  if (chipFilter === 'unread') return (chatId) => !!counts[chatId];
  if (chipFilter === 'favourites') {
    const marked = new Set(favourites());
    return (chatId) => marked.has(chatId);
  }
  return () => true;
}

// What an empty list says under the pressed chip, or '' under "הכל".
export function chipEmptyText() {
  return EMPTY_TEXT[chipFilter] || '';
}

function pressChip(filter) {
  chipFilter = filter === chipFilter ? 'all' : filter;
  for (const [f, id] of Object.entries(CHIP_FILTERS)) {
    const on = f === chipFilter;
    $(id).classList.toggle('on', on);
    $(id).setAttribute('aria-pressed', String(on));
  }
}

// `redraw` draws the list under the newly pressed chip.
export function wireChips(redraw) {
  for (const [f, id] of Object.entries(CHIP_FILTERS)) {
    $(id).addEventListener('click', () => {
      pressChip(f);
      redraw();
    });
  }
}
