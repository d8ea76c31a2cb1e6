// Models: the model lists of the services, their ranking and the model picker.
// This entry module exports what other folders use; publish puts the names that device code and
// the tests reach on window.

import { askBot } from './ask-bot.js';
import { listModels } from './list.js';
import { openModels } from './picker.js';
import { FALLBACK, TL, rankModels, tier } from './tiers.js';
import { publish } from '../publish.js';

export { askBot } from './ask-bot.js';
export { closeModels, openModels, wireModels } from './picker.js';

publish({ askBot, listModels, openModels, FALLBACK, TL, rankModels, tier });
