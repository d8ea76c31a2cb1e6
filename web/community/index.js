// Community: the group chat of the user and every keyed bot, its key card, its messages, its
// turns and runs.
// This entry module exports what other folders use; publish puts the names that device code and
// the tests reach on window.

import { clean } from './clean.js';
import { showCommKeys } from './key-card.js';
import { partsText } from './participants.js';
import { runGroup } from './run.js';
import { shuffle } from './shuffle.js';
import { runId } from './state.js';
import { askGroup } from './turn.js';
import { publish, publishLive } from '../publish.js';

export { showCommKeys } from './key-card.js';
export { partsText } from './participants.js';
export { runGroup } from './run.js';
export { stopRun } from './state.js';
export { showCommunity } from './view.js';

publish({ clean, showCommKeys, partsText, runGroup, shuffle, askGroup });
publishLive({ runId: () => runId });
