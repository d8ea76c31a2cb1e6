/* Bot catalogue: BOTS (the four bots, in list order), KEYS (their keys in that order) and
   getModel, the model a bot answers with. */

import { STORE_KEYS, store } from '../store/index.js';
import { SETTINGS } from '../settings.js';

export const BOTS = {
  gemini: {
    n: 'גימיני',
    model: 'gemini-3.1-flash-lite',
    link: SETTINGS.geminiKeyPage,
    sub: 'שוחח עם Gemini Flash-Lite (מהיר וחינמי)',
  },
  claude: {
    n: 'קלוד',
    model: 'claude-sonnet-5-5',
    link: SETTINGS.anthropicKeyPage,
    sub: 'שוחח עם Claude של Anthropic',
  },
  gpt: {
    n: 'GPT',
    model: 'gpt-4o-mini',
    link: SETTINGS.openaiKeyPage,
    sub: 'שוחח עם ChatGPT של OpenAI',
  },
  grok: {
    n: 'גרוק',
    model: 'grok-4.7',
    link: SETTINGS.xaiKeyPage,
    sub: 'שוחח עם Grok של xAI',
  },
};

export const KEYS = Object.keys(BOTS);

// Families the services have retired; a stored choice of one is repaired on read.
const OUTDATED = { gemini: /gemini-(1\.5|2\.0|2\.5)(?![\d])/, grok: /^grok-3$/ };

// The stored model of a bot (m_<bot>), or its default. A stored value that is not a usable
// id (not a string, or empty) reads as the default, like any unreadable stored value.
export function getModel(k) {
  const fallback = BOTS[k] ? BOTS[k].model : '';
  let m = store.get(STORE_KEYS.model(k), fallback);
  if (typeof m !== 'string' || !m) m = fallback;
  if (OUTDATED[k] && OUTDATED[k].test(m)) {
    m = fallback;
    store.set(STORE_KEYS.model(k), m);
  }
  return m;
}
