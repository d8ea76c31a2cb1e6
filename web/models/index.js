// models: entry module; exports what other folders use and publishes the names device code and
// tests reach on window.

import { listModels } from './list.js';
import { openModels } from './picker.js';
import { FALLBACK, TL, rankModels, tier } from './tiers.js';
import { publish } from '../publish.js';

export { openModels, wireModels } from './picker.js';

publish({ listModels, openModels, FALLBACK, TL, rankModels, tier });
