// Store: local storage behind store, its key table, message records and the chat histories.
// This entry module exports what other folders use; publish puts the names that device code and
// the tests reach on window.

import { hist, lastStored } from './hist.js';
import { isMessage } from './records.js';
import { store } from './store.js';
import { unreadCounts } from './unread.js';
import { publish } from '../publish.js';

export { appendMessage, hist, lastStored, loadHist, onHistSaved, readHist, saveHist } from './hist.js';
export { answerArrived, onAnswerArrived } from './arrivals.js';
export { favourites, isFavourite, toggleFavourite } from './favourites.js';
export { STORE_KEYS } from './keys.js';
export { isStoredObject, newUserMessage, storedText } from './records.js';
export { store } from './store.js';
export { addUnread, clearUnread, onUnreadChanged, unreadCounts } from './unread.js';

publish({ unreadCounts, hist, lastStored, isMessage, store });
