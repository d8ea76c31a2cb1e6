/* Chat Completions, as OpenAI (bot gpt) and xAI (bot grok, and any other bot key) speak it:
   the streamed request of one turn, with a reasoning effort for the models that take one. */

import { gatewayError } from './errors.js';
import { tryAttempts } from './ladder.js';
import { chatMessages, systemPrompt, takesDocuments } from './messages.js';
import { newReply, settle } from './reply.js';
import { postStream } from './stream.js';
import { SETTINGS } from '../settings.js';

// The models whose services document `reasoning_effort`: OpenAI's reasoning models, xAI's
// grok-3-mini (its other models reason on their own and refuse the setting).
const TAKES_EFFORT = { gpt: /^(o\d|gpt-5)/, grok: /^grok-3-mini/ };

export function chatBase(k) {
  return k === 'gpt' ? SETTINGS.openaiApi : SETTINGS.xaiApi;
}

export function chatHeaders(key) {
  return { Authorization: 'Bearer ' + key };
}

function takesEffort(k, model) {
  const rule = TAKES_EFFORT[k === 'gpt' ? 'gpt' : 'grok'];
  return rule.test(String(model));
}

function noteFinish(reply, finish, refusal) {
  if (finish === 'length') reply.end = 'cut';
  if (finish === 'content_filter') reply.end = 'blocked';
  if (refusal) {
    reply.end = 'refused';
    reply.reason = refusal;
  }
}

// One event of the stream: content and reasoning deltas grow the reply; "[DONE]" ends it.
function readEvent(reply, data) {
  if (data === '[DONE]') return;
  let ev;
  try {
    ev = JSON.parse(data);
  } catch (_) {
    return;
  }
  if (ev && ev.error) throw gatewayError(String(ev.error.message || 'error'), ev.error.code === 'rate_limit_exceeded' ? 429 : undefined);
  const c = ev && Array.isArray(ev.choices) ? ev.choices[0] : null;
  if (!c) return;
  const d = c.delta || {};
  let grew = false;
  if (typeof d.content === 'string' && d.content) { reply.text += d.content; grew = true; }
  if (typeof d.reasoning_content === 'string' && d.reasoning_content) { reply.thinking += d.reasoning_content; grew = true; }
  if (typeof d.refusal === 'string' && d.refusal) reply.reason += d.refusal;
  if (reply.reason && !reply.text) reply.end = 'refused';
  if (c.finish_reason) noteFinish(reply, c.finish_reason, reply.end === 'refused' ? reply.reason : '');
  if (grew) reply.show();
}

function readWhole(reply, data) {
  const c = Array.isArray(data.choices) ? data.choices[0] : null;
  const msg = c && c.message ? c.message : {};
  if (typeof msg.content === 'string') reply.text = msg.content;
  if (typeof msg.reasoning_content === 'string') reply.thinking = msg.reasoning_content;
  noteFinish(reply, c && c.finish_reason, typeof msg.refusal === 'string' ? msg.refusal : '');
}

export async function askChat(k, key, model, history, opts) {
  const base = {
    model: model,
    messages: chatMessages(history, systemPrompt(opts), takesDocuments(k)),
    stream: true,
  };
  const attempts = opts.deep && takesEffort(k, model) ? [{ reasoning_effort: 'high' }, {}] : [{}];
  return tryAttempts(attempts, async (attempt) => {
    const reply = newReply(opts.onText);
    const whole = await postStream(chatBase(k) + '/v1/chat/completions', chatHeaders(key),
      Object.assign({}, base, attempt), opts.signal, (data) => readEvent(reply, data));
    if (whole) readWhole(reply, whole);
    return settle(reply);
  });
}
