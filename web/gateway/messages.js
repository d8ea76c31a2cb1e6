/* From history to request: the system prompt of a turn and each service's message list,
   built from ChatMessage records (text, a text file's contents, an image, a PDF document). */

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

// The attachment that travels as bytes (an image, or a PDF document), or null.
function inlineOf(m) {
  const a = m.att;
  return a && (a.kind === 'image' || a.kind === 'file') ? a : null;
}

// Whether bot k's service reads a PDF sent inline; xAI's chat API takes none.
export function takesDocuments(k) {
  return k === 'gemini' || k === 'claude' || k === 'gpt';
}

export function geminiContents(history) {
  return history.map(m => {
    const a = inlineOf(m);
    const parts = [];
    if (a) parts.push({ inlineData: { mimeType: a.mime, data: a.data } });
    parts.push({ text: messageText(m) });
    return { role: m.r === 'user' ? 'user' : 'model', parts: parts };
  });
}

function anthropicBlock(a) {
  const source = { type: 'base64', media_type: a.mime, data: a.data };
  return a.kind === 'file' ? { type: 'document', source: source } : { type: 'image', source: source };
}

export function anthropicMessages(history) {
  return history.map(m => {
    const role = m.r === 'user' ? 'user' : 'assistant';
    const a = inlineOf(m);
    if (!a) return { role: role, content: messageText(m) };
    return { role: role, content: [{ type: 'text', text: messageText(m) || ' ' }, anthropicBlock(a)] };
  });
}

function chatPart(a) {
  const url = 'data:' + a.mime + ';base64,' + a.data;
  if (a.kind === 'file') return { type: 'file', file: { filename: a.name || 'file.pdf', file_data: url } };
  return { type: 'image_url', image_url: { url: url } };
}

// OpenAI and xAI share one message format; the system prompt travels as the first message. A
// document goes only where the service takes one (the chat refuses it before sending elsewhere).
export function chatMessages(history, system, documents) {
  const out = system ? [{ role: 'system', content: system }] : [];
  for (const m of history) {
    const role = m.r === 'user' ? 'user' : 'assistant';
    const a = inlineOf(m);
    if (!a || (a.kind === 'file' && !documents)) {
      out.push({ role: role, content: messageText(m) });
      continue;
    }
    out.push({ role: role, content: [{ type: 'text', text: messageText(m) || ' ' }, chatPart(a)] });
  }
  return out;
}
