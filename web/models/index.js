// Models: the model lists of the services, their ranking and the model picker.
// This entry module exports what other folders use; publish puts the names that device code and
// the tests reach on window.

import { askBot } from './ask-bot.js';
import { LADDER, SPEECH_LADDER } from './ladder.js';
import { listModels, serviceModels } from './list.js';
import { openModels } from './picker.js';
import { speechModel } from './speech.js';
import { FALLBACK, TL, rankModels, tier } from './tiers.js';
import { publish } from '../publish.js';

export { askBot } from './ask-bot.js';
export { closeModels, openModels, wireModels } from './picker.js';
export { speechModel } from './speech.js';

publish({ askBot, listModels, serviceModels, speechModel, openModels, FALLBACK, LADDER, SPEECH_LADDER, TL, rankModels, tier });
