/* ask: the one gateway through which every conversation turn goes. Given a bot key, its API
   key (as pasted, or the sealed value stored under k_<bot>), a model id, the history to send
   and options { system, deep, apk, max }, it resolves to { text, switchedTo }: the answer text (never empty) and the model
   that replaced the chosen one on a spent quota (Gemini only) or null; or it rejects with a gateway
   error. It keeps no state and writes nothing: the caller keeps the switched model. An image the
   service does not take goes as PNG (images.js). */

import { askClaude } from './anthropic.js';
import { askGemini } from './gemini.js';
import { withSendableImages } from './images.js';
import { askChat } from './openai.js';
import { keyForRequest } from './vault.js';

export async function ask(k, apiKey, model, history, options) {
  const opts = Object.assign({}, options);
  const key = await keyForRequest(k, apiKey);
  const given = Array.isArray(history) ? history.filter(m => m && typeof m === 'object') : [];
  const msgs = await withSendableImages(k, given);
  if (k === 'gemini') return askGemini(key, model, msgs, opts);
  const text = k === 'claude'
    ? await askClaude(key, model, msgs, opts)
    : await askChat(k, key, model, msgs, opts);
  return { text, switchedTo: null };
}
