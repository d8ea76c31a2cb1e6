// store: entry module; exports what other folders use and publishes the names device code and
// tests reach on window.

import { hist, lastStored } from './hist.js';
import { isMessage } from './records.js';
import { store } from './store.js';
import { publish } from '../publish.js';

export { hist, lastStored, loadHist, readHist, saveHist } from './hist.js';
export { isStoredObject, newUserMessage, storedText } from './records.js';
export { store } from './store.js';

publish({ hist, lastStored, isMessage, store });
