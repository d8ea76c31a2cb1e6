/* Chat Completions, as OpenAI (bot gpt) and xAI (bot grok, and any other bot key) speak it:
   the request of one turn and its reasoning ladder. */

import { NO_ANSWER } from './errors.js';
import { postJson } from './http.js';
import { tryAttempts } from './ladder.js';
import { chatMessages, systemPrompt, takesDocuments } from './messages.js';
import { SETTINGS } from '../settings.js';

export function chatBase(k) {
  return k === 'gpt' ? SETTINGS.openaiApi : SETTINGS.xaiApi;
}

export function chatHeaders(key) {
  return { Authorization: 'Bearer ' + key };
}

function chatText(data) {
  const c = Array.isArray(data.choices) ? data.choices[0] : null;
  const content = c && c.message ? c.message.content : null;
  return typeof content === 'string' && content ? content : NO_ANSWER;
}

export async function askChat(k, key, model, history, opts) {
  const base = { model: model, messages: chatMessages(history, systemPrompt(opts), takesDocuments(k)) };
  const attempts = opts.deep ? [{ reasoning_effort: 'high' }, {}] : [{}];
  const data = await tryAttempts(attempts, attempt =>
    postJson(chatBase(k) + '/v1/chat/completions', chatHeaders(key),
      Object.assign({}, base, attempt)));
  return chatText(data);
}
