/* Anthropic Messages API: the streamed request of one turn and its thinking ladder. */

import { gatewayError } from './errors.js';
import { tryAttempts } from './ladder.js';
import { anthropicMessages, systemPrompt } from './messages.js';
import { newReply, settle } from './reply.js';
import { postStream } from './stream.js';
import { SETTINGS } from '../settings.js';

const ANTHROPIC_VERSION = '2023-06-01';
// Models older than extended thinking, which refuse the setting.
const NO_THINKING = /claude-(instant|2|3-(?!7))|claude-3-5/;
// The error types of a failure inside a stream, with the status the same failure has as an answer.
const STREAM_ERROR_STATUS = {
  invalid_request_error: 400, authentication_error: 401, permission_error: 403,
  not_found_error: 404, rate_limit_error: 429, api_error: 500, overloaded_error: 529,
};

// Headers of every Anthropic call from the page (also used by the model list).
export function anthropicHeaders(key) {
  return {
    'x-api-key': key,
    'anthropic-version': ANTHROPIC_VERSION,
    'anthropic-dangerous-direct-browser-access': 'true',
  };
}

function anthropicAttempts(deep, model) {
  if (!deep || NO_THINKING.test(model)) return [{}];
  return [
    { thinking: { type: 'enabled', budget_tokens: 8000 } },
    { thinking: { type: 'adaptive' } },
    {},
  ];
}

function noteStop(reply, stop, details) {
  if (stop === 'max_tokens') reply.end = 'cut';
  if (stop === 'refusal') {
    reply.end = 'refused';
    reply.reason = (details && details.explanation) || '';
  }
}

// One event of the stream: text and thinking deltas grow the reply; the stop reason ends it.
function readEvent(reply, data, event) {
  let ev;
  try {
    ev = JSON.parse(data);
  } catch (_) {
    return;
  }
  const type = event || (ev && ev.type);
  if (type === 'error' && ev.error) {
    throw gatewayError(String(ev.error.message || ev.error.type), STREAM_ERROR_STATUS[ev.error.type]);
  }
  if (type === 'content_block_delta' && ev.delta) {
    if (ev.delta.type === 'text_delta' && typeof ev.delta.text === 'string') reply.text += ev.delta.text;
    else if (ev.delta.type === 'thinking_delta' && typeof ev.delta.thinking === 'string') reply.thinking += ev.delta.thinking;
    else return;
    reply.show();
  } else if (type === 'message_delta' && ev.delta) {
    noteStop(reply, ev.delta.stop_reason, ev.delta.stop_details);
  }
}

// A whole (not streamed) answer: its text blocks in order; one without `content` is a failure.
function readWhole(reply, data) {
  if (!Array.isArray(data.content)) throw gatewayError('התשובה של השירות אינה מכילה תוכן', 200);
  for (const b of data.content) {
    if (b && b.type === 'thinking' && typeof b.thinking === 'string') reply.thinking += b.thinking;
    else if (b && typeof b.text === 'string') reply.text += b.text;
  }
  noteStop(reply, data.stop_reason, data.stop_details);
}

export async function askClaude(key, model, history, opts) {
  const system = systemPrompt(opts);
  const base = {
    model: model,
    max_tokens: opts.deep ? 16000 : opts.max || 2048,
    messages: anthropicMessages(history),
  };
  if (system) base.system = system;
  base.stream = true;
  return tryAttempts(anthropicAttempts(!!opts.deep, model), async (attempt) => {
    const reply = newReply(opts.onText);
    const whole = await postStream(SETTINGS.anthropicApi + '/v1/messages', anthropicHeaders(key),
      Object.assign({}, base, attempt), opts.signal, (data, event) => readEvent(reply, data, event));
    if (whole) readWhole(reply, whole);
    return settle(reply);
  });
}
