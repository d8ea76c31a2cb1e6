/* askBot: one turn through the gateway, resolving to the answer text. Before asking, the chosen
   model is checked against what the service lists today (kept for a day), so a model it has
   retired gives way to a current one instead of being tried; a model the service answers 404
   for gives way to one from its fresh list, and the turn is asked again with it. A model that
   replaces the chosen one (so too Gemini's own switch on a spent quota) becomes the bot's stored
   choice, and the user is told. Used by the private exchange, the community's turns and the
   call. */

import { ask } from '../gateway/index.js';
import { isolate, note } from '../render/index.js';
import { STORE_KEYS, store } from '../store/index.js';
import { knownModels } from './current.js';
import { modelInList, replacementIn } from './ladder.js';

function keepModel(k, id, text) {
  store.set(STORE_KEYS.model(k), id);
  note(text);
}

// The chosen model, or the listed one that takes its place (the user told why).
async function modelToAsk(k, apiKey, model, signal) {
  const use = modelInList(k, model, await knownModels(k, apiKey, { signal }));
  if (use !== model) {
    keepModel(k, use, 'הדגם ' + isolate(model) + ' כבר לא מופיע ברשימת הדגמים של השירות; עברתי לדגם ' +
      isolate(use) + '.');
  }
  return use;
}

// After a 404 for `model`: the model its service lists now to ask instead, or null.
async function afterNotFound(k, apiKey, model, signal) {
  const lists = await knownModels(k, apiKey, { fresh: true, signal });
  const other = lists ? replacementIn(k, lists, model) : null;
  if (!other || other === model) return null;
  keepModel(k, other, 'הדגם ' + isolate(model) + ' לא נמצא אצל השירות; עונה עכשיו הדגם ' + isolate(other) + '.');
  return other;
}

export async function askBot(k, apiKey, model, history, opts) {
  const signal = opts && opts.signal;
  const use = await modelToAsk(k, apiKey, model, signal);
  let reply;
  try {
    reply = await ask(k, apiKey, use, history, opts);
  } catch (e) {
    if (!e || e.status !== 404) throw e;
    const other = await afterNotFound(k, apiKey, use, signal);
    if (!other) throw e;
    reply = await ask(k, apiKey, other, history, opts);
  }
  if (reply.switchedTo) {
    keepModel(k, reply.switchedTo, 'עברתי אוטומטית לדגם ' + isolate(reply.switchedTo) + ' כי לדגם שנבחר אין מכסה זמינה.');
  }
  return reply.text;
}
