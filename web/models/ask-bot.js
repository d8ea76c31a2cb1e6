/* askBot: one turn through the gateway, resolving to the answer text. A model that the gateway
   switched to becomes the bot's stored choice, and the user is told. Used by the private
   exchange and by the community's turns. */

import { ask } from '../gateway/index.js';
import { isolate, note } from '../render/index.js';
import { STORE_KEYS, store } from '../store/index.js';

export async function askBot(k, apiKey, model, history, opts) {
  const reply = await ask(k, apiKey, model, history, opts);
  if (reply.switchedTo) {
    store.set(STORE_KEYS.model(k), reply.switchedTo);
    note('עברתי אוטומטית לדגם ' + isolate(reply.switchedTo) + ' כי לדגם שנבחר אין מכסה זמינה.');
  }
  return reply.text;
}
