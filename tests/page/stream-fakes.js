// Streamed answers from the AI services' stand-ins on loopback (support/ai-stand-ins.js): the
// script of replies for an API key, the requests it received, releasing a held reply, and the
// server-sent events each service writes.
const { AI_PORTS } = require('./support/ai-stand-ins');

const CONTROL = `http://127.0.0.1:${AI_PORTS.gemini}`;

async function control(path, body) {
  const r = await fetch(CONTROL + path, body ? { method: 'POST', body: JSON.stringify(body) } : {});
  if (!r.ok) throw new Error(`stand-in control ${path}: ${r.status}`);
  return r.json();
}

// Replies in turn to requests carrying `key` (the last one repeats).
const script = (key, replies) => control('/__script', { key, replies });
const callsOf = (key) => control('/__calls?key=' + encodeURIComponent(key));
const release = (key, name) => control('/__release', { key, name });
// The answer to the key's requests for its service's list of models, and those requests.
const scriptModels = (key, list) => control('/__models', { key, list });
const listCallsOf = (key) => control('/__lists?key=' + encodeURIComponent(key));

const event = (data, name) => (name ? `event: ${name}\n` : '') + `data: ${JSON.stringify(data)}\n\n`;

// Each service's events: the opening (if any), a piece of text, a piece of thinking, the end.
const EVENTS = {
  gemini: {
    open: () => '',
    text: (t) => event({ candidates: [{ content: { role: 'model', parts: [{ text: t }] } }] }),
    thought: (t) => event({ candidates: [{ content: { role: 'model', parts: [{ text: t, thought: true }] } }] }),
    end: (why = 'STOP') => event({ candidates: [{ content: { role: 'model', parts: [{ text: '' }] }, finishReason: why }] }),
  },
  claude: {
    open: () => event({ type: 'message_start', message: { id: 'm1', role: 'assistant', content: [] } }, 'message_start') +
      event({ type: 'content_block_start', index: 0, content_block: { type: 'text', text: '' } }, 'content_block_start'),
    text: (t) => event({ type: 'content_block_delta', index: 0, delta: { type: 'text_delta', text: t } }, 'content_block_delta'),
    thought: (t) => event({ type: 'content_block_delta', index: 0, delta: { type: 'thinking_delta', thinking: t } }, 'content_block_delta'),
    end: (why = 'end_turn') => event({ type: 'message_delta', delta: { stop_reason: why } }, 'message_delta') +
      event({ type: 'message_stop' }, 'message_stop'),
  },
  gpt: {
    open: () => '',
    text: (t) => event({ choices: [{ index: 0, delta: { content: t }, finish_reason: null }] }),
    thought: (t) => event({ choices: [{ index: 0, delta: { reasoning_content: t }, finish_reason: null }] }),
    end: (why = 'stop') => event({ choices: [{ index: 0, delta: {}, finish_reason: why }] }) + 'data: [DONE]\n\n',
  },
};
EVENTS.grok = EVENTS.gpt;

// A streamed reply of `pieces` of text: each piece its own write, `hold` (a name) after the
// first piece, `wait` ms between the others; `end` the service's stop reason.
function streamed(bot, pieces, { hold, wait = 20, end } = {}) {
  const ev = EVENTS[bot];
  const parts = [ev.open()];
  pieces.forEach((p, i) => {
    if (i > 0) parts.push(i === 1 && hold ? { hold } : { wait });
    parts.push(ev.text(p));
  });
  parts.push({ wait }, ev.end(end));
  return { status: 200, parts };
}

// The whole stream of `text` cut every `size` bytes, so characters and events fall across writes.
function cutInBytes(bot, text, size) {
  const ev = EVENTS[bot];
  const bytes = Buffer.from(ev.open() + [...text].map((c) => ev.text(c)).join('') + ev.end(), 'utf8');
  const parts = [];
  for (let at = 0; at < bytes.length; at += size) {
    parts.push({ b64: bytes.subarray(at, at + size).toString('base64') }, { wait: 2 });
  }
  return { status: 200, parts };
}

// A failed request: `status` with the service's JSON error body and extra headers.
const failing = (status, message, headers = {}) => ({
  status, headers: { 'content-type': 'application/json', ...headers },
  parts: [JSON.stringify({ error: { message } })],
});

module.exports = { script, callsOf, release, scriptModels, listCallsOf, EVENTS, streamed, cutInBytes, failing, event };
