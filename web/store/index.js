// Store: local storage behind store, its key table, message records, and the chat histories in
// the conversation database. This entry module exports what other folders use; publish puts the
// names that device code and the tests reach on window.

import { appendMessage, hist, lastStored, readStoredChat, saveHist } from './hist.js';
import { STORE_KEYS } from './keys.js';
import { isMessage } from './records.js';
import { searchMessages } from './search.js';
import { store } from './store.js';
import { unreadCounts } from './unread.js';
import { publish } from '../publish.js';

export {
  appendMessage, changeMessage, clearHist, hasOlder, hist, lastStored, loadHist, loadOlder,
  mergeMessages, messageAt, onHistChanged, onHistSaved, onSaveResult, openHistories,
  readRecent, readStoredChat, recentHist, retrySave, saveHist, storedChatIds,
} from './hist.js';
export { isSaved, isUnsaved } from './persist.js';
export { answerArrived, onAnswerArrived } from './arrivals.js';
export { favourites, isFavourite, toggleFavourite } from './favourites.js';
export { STORE_KEYS } from './keys.js';
export { isMessage, isStoredObject, newUserMessage, storedText } from './records.js';
export { prepareSearch, searchGeneration, searchMessages } from './search.js';
export { store } from './store.js';
export { addUnread, clearUnread, onUnreadChanged, unreadCounts } from './unread.js';

publish({
  unreadCounts, hist, lastStored, isMessage, store, storedHistory: readStoredChat, searchMessages,
  appendMessage, saveHist, STORE_KEYS,
});
