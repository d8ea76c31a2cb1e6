// Store: local storage behind store, its key table, message records, and the chat histories in
// the conversation database. This entry module exports what other folders use; publish puts the
// names that device code and the tests reach on window.

import { appendMessage, hist, lastStored, saveHist } from './hist.js';
import { STORE_KEYS } from './keys.js';
import { settled } from './persist.js';
import { readChat } from './read-db.js';
import { isMessage } from './records.js';
import { store } from './store.js';
import { unreadCounts } from './unread.js';
import { publish } from '../publish.js';

export {
  appendMessage, changeMessage, clearHist, hasOlder, hist, lastStored, loadHist, loadOlder,
  onHistChanged, onHistSaved, onSaveResult, openHistories, readRecent, recentHist, retrySave,
  saveHist,
} from './hist.js';
export { isSaved, isUnsaved } from './persist.js';
export { answerArrived, onAnswerArrived } from './arrivals.js';
export { favourites, isFavourite, toggleFavourite } from './favourites.js';
export { STORE_KEYS } from './keys.js';
export { isStoredObject, newUserMessage, storedText } from './records.js';
export { store } from './store.js';
export { addUnread, clearUnread, onUnreadChanged, unreadCounts } from './unread.js';

// The history the database holds for a chat (null for one it never held), once every write
// asked for so far has ended.
async function storedHistory(chat) {
  await settled();
  return readChat(chat);
}

publish({
  unreadCounts, hist, lastStored, isMessage, store, storedHistory, appendMessage, saveHist, STORE_KEYS,
});
