// Community: the group chat of the user and every keyed bot, its key card, its turns and runs.
// It sits below the chat, which hands it the screen's controls (onCommunityView) at start-up.
// This entry module exports what other folders use; publish puts the names that device code and
// the tests reach on window.

import { clean } from './clean.js';
import { showCommKeys } from './key-card.js';
import { partsText } from './participants.js';
import { runGroup } from './run.js';
import { shuffle } from './shuffle.js';
import { runId, running } from './state.js';
import { askGroup } from './turn.js';
import { publish, publishLive } from '../publish.js';

export { showCommKeys } from './key-card.js';
export { partsText } from './participants.js';
export { runGroup } from './run.js';
export { markRunning, runId, running, stopRun } from './state.js';
export { onCommunityView } from './view.js';

publish({ clean, showCommKeys, partsText, runGroup, shuffle, askGroup });
publishLive({ runId: () => runId, running: () => running });
