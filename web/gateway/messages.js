/* From history to request: the system prompt of a turn and each service's message list,
   built from ChatMessage records (text, a text file's contents, an image). */

import { APK_PROMPT, DEEP } from './prompts.js';

// The caller's system prompt, then DEEP in deep mode, then APK_PROMPT in APK mode, joined by
// a blank line; '' when all are empty (then no system prompt is sent).
export function systemPrompt(opts) {
  return [opts.system, opts.deep ? DEEP : '', opts.apk ? APK_PROMPT : '']
    .filter(p => typeof p === 'string' && p)
    .join('\n\n');
}

// The text a message carries: its own text, then a text file's contents after a header line.
function messageText(m) {
  let text = m.text == null ? '' : String(m.text);
  const a = m.att;
  if (a && a.kind === 'text') {
    text += '\n\n[תוכן קובץ מצורף ' + (a.name || '') + ']:\n' + (a.text == null ? '' : String(a.text));
  }
  return text;
}

function imageOf(m) {
  return m.att && m.att.kind === 'image' ? m.att : null;
}

export function geminiContents(history) {
  return history.map(m => {
    const img = imageOf(m);
    const parts = [];
    if (img) parts.push({ inlineData: { mimeType: img.mime, data: img.data } });
    parts.push({ text: messageText(m) });
    return { role: m.r === 'user' ? 'user' : 'model', parts: parts };
  });
}

export function anthropicMessages(history) {
  return history.map(m => {
    const role = m.r === 'user' ? 'user' : 'assistant';
    const img = imageOf(m);
    if (!img) return { role: role, content: messageText(m) };
    return {
      role: role,
      content: [
        { type: 'text', text: messageText(m) || ' ' },
        { type: 'image', source: { type: 'base64', media_type: img.mime, data: img.data } },
      ],
    };
  });
}

// OpenAI and xAI share one message format; the system prompt travels as the first message.
export function chatMessages(history, system) {
  const out = system ? [{ role: 'system', content: system }] : [];
  for (const m of history) {
    const role = m.r === 'user' ? 'user' : 'assistant';
    const img = imageOf(m);
    if (!img) {
      out.push({ role: role, content: messageText(m) });
      continue;
    }
    out.push({
      role: role,
      content: [
        { type: 'text', text: messageText(m) || ' ' },
        { type: 'image_url', image_url: { url: 'data:' + img.mime + ';base64,' + img.data } },
      ],
    });
  }
  return out;
}
