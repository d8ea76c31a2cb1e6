/* Anthropic Messages API: the request of one turn and its thinking ladder. */

import { NO_ANSWER, gatewayError } from './errors.js';
import { postJson } from './http.js';
import { tryAttempts } from './ladder.js';
import { anthropicMessages, systemPrompt } from './messages.js';
import { SETTINGS } from '../settings.js';

const ANTHROPIC_VERSION = '2023-06-01';

// Headers of every Anthropic call from the page (also used by the model list).
export function anthropicHeaders(key) {
  return {
    'x-api-key': key,
    'anthropic-version': ANTHROPIC_VERSION,
    'anthropic-dangerous-direct-browser-access': 'true',
  };
}

function anthropicAttempts(deep) {
  if (!deep) return [{}];
  return [
    { thinking: { type: 'enabled', budget_tokens: 8000 } },
    { thinking: { type: 'adaptive' } },
    {},
  ];
}

// The text blocks of the answer, in order; an answer without a `content` list is a failure.
function anthropicText(data, status) {
  if (!Array.isArray(data.content)) {
    throw gatewayError('התשובה של השירות אינה מכילה תוכן', status);
  }
  const text = data.content
    .filter(b => b && typeof b.text === 'string')
    .map(b => b.text)
    .join('');
  return text || NO_ANSWER;
}

export async function askClaude(key, model, history, opts) {
  const system = systemPrompt(opts);
  const base = {
    model: model,
    max_tokens: opts.deep ? 16000 : opts.max || 2048,
    messages: anthropicMessages(history),
  };
  if (system) base.system = system;
  const data = await tryAttempts(anthropicAttempts(!!opts.deep), attempt =>
    postJson(SETTINGS.anthropicApi + '/v1/messages', anthropicHeaders(key),
      Object.assign({}, base, attempt)));
  return anthropicText(data, 200);
}
