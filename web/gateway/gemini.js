/* Gemini: one streamed generateContent request (geminiCall) with its thinking retry, the search
   for a replacement model (findGemini) and the automatic switch to it (askGemini), which it
   reports. */

import { gatewayError } from './errors.js';
import { getServiceJson } from './http.js';
import { tryAttempts } from './ladder.js';
import { geminiContents, systemPrompt } from './messages.js';
import { newReply, settle } from './reply.js';
import { postStream } from './stream.js';
import { SETTINGS } from '../settings.js';

// Models of the list that are no chat models even though they can generate content.
const GEMINI_NOT_CHAT = /image|tts|audio|live|embed|robotics|computer/;
// A model the service does not know (404) is the caller's to replace, from the service's list.
const GEMINI_SWITCH_STATUSES = [400, 429];
// The models that take a thinking setting: 2.5 a budget, 3 and later a level.
const TAKES_THINKING = /gemini-(2\.5|[3-9])/;
const TAKES_LEVEL = /gemini-[3-9]/;
// Why an answer stopped, when it is not the answer's natural end.
const BLOCKED = /^(SAFETY|RECITATION|PROHIBITED_CONTENT|BLOCKLIST|SPII|IMAGE_SAFETY|LANGUAGE|OTHER)$/;

export function geminiBase() {
  return SETTINGS.geminiApi + '/v1beta/models';
}

// The key travels in a header, never in the address: the browser writes the address of every
// failed request into its console log, and Gemini calls fail routinely (quota).
export function geminiHeaders(key) {
  return { 'x-goog-api-key': key };
}

// One answer, or one event of a stream: its parts grow the reply (thoughts apart), its finish
// reason or the prompt's block reason ends it.
function readChunk(reply, data) {
  if (data && data.error) throw gatewayError(String(data.error.message || data.error.code), data.error.code);
  const block = data && data.promptFeedback && data.promptFeedback.blockReason;
  if (block) {
    reply.end = 'blocked';
    reply.reason = String(block);
  }
  const c = data && Array.isArray(data.candidates) ? data.candidates[0] : null;
  const parts = c && c.content && Array.isArray(c.content.parts) ? c.content.parts : [];
  for (const p of parts) {
    if (!p || typeof p.text !== 'string') continue;
    if (p.thought === true) reply.thinking += p.text;
    else reply.text += p.text;
  }
  const finish = c && c.finishReason;
  if (finish === 'MAX_TOKENS') reply.end = 'cut';
  else if (typeof finish === 'string' && BLOCKED.test(finish)) {
    reply.end = 'blocked';
    reply.reason = finish;
  }
  if (parts.length) reply.show();
}

function readEvent(reply, data) {
  let v;
  try {
    v = JSON.parse(data);
  } catch (_) {
    return;
  }
  readChunk(reply, v);
}

function geminiBody(model, history, system, think) {
  const body = { contents: geminiContents(history) };
  if (system) body.systemInstruction = { parts: [{ text: system }] };
  if (think) {
    body.generationConfig = {
      thinkingConfig: TAKES_LEVEL.test(model)
        ? { thinkingLevel: 'HIGH', includeThoughts: true }
        : { thinkingBudget: -1, includeThoughts: true },
    };
  }
  return body;
}

// One Gemini request. With thinking asked for (and taken by the model), a refused request is
// retried once without it. An answer that is not JSON fails with the parser's error.
export async function geminiCall(model, key, history, opts) {
  const url = geminiBase() + '/' + encodeURIComponent(model) + ':streamGenerateContent?alt=sse';
  const system = systemPrompt(opts);
  const thinking = opts.deep && TAKES_THINKING.test(model);
  return tryAttempts(thinking ? [true, false] : [false], async (think) => {
    const reply = newReply(opts.onText);
    const whole = await postStream(url, geminiHeaders(key), geminiBody(model, history, system, think),
      opts.signal, (data) => readEvent(reply, data), true);
    if (whole) for (const one of Array.isArray(whole) ? whole : [whole]) readChunk(reply, one);
    return settle(reply);
  });
}

// The chat models of a Gemini model list whose name matches `pattern`, ids without "models/".
export function geminiChatModels(data, pattern) {
  const models = data && Array.isArray(data.models) ? data.models : [];
  return models
    .filter(m => m && typeof m.name === 'string' &&
      Array.isArray(m.supportedGenerationMethods) &&
      m.supportedGenerationMethods.includes('generateContent') &&
      pattern.test(m.name) && !GEMINI_NOT_CHAT.test(m.name))
    .map(m => m.name.replace(/^models\//, ''));
}

function geminiVersion(name) {
  const v = /gemini-(\d+(?:\.\d+)?)/.exec(name);
  return v ? parseFloat(v[1]) : 0;
}

// Best first: newest version, then stable before preview or experimental, then shorter name.
function rankGemini(a, b) {
  const unstable = n => (/preview|exp/.test(n) ? 1 : 0);
  return geminiVersion(b) - geminiVersion(a) || unstable(a) - unstable(b) || a.length - b.length;
}

// The best model of the key's list whose name matches `pattern`, or null. The list's status
// is not looked at: an error answer, or no answer at all, simply yields no candidate.
export async function findGemini(key, pattern) {
  let data;
  try {
    data = (await getServiceJson(geminiBase() + '?pageSize=200', geminiHeaders(key))).data;
  } catch (_) {
    return null;
  }
  const names = geminiChatModels(data, pattern).sort(rankGemini);
  return names.length ? names[0] : null;
}

// A Gemini turn as { text, switchedTo }: the chosen model, and on a spent quota or a refused
// request the best flash-lite model the key can reach, named in switchedTo for the caller to keep.
export async function askGemini(key, model, history, opts) {
  try {
    return { text: await geminiCall(model, key, history, opts), switchedTo: null };
  } catch (first) {
    if (!first || !GEMINI_SWITCH_STATUSES.includes(first.status)) throw first;
    const other = await findGemini(key, /flash-lite/);
    if (!other || other === model) throw first;
    return { text: await geminiCall(other, key, history, opts), switchedTo: other };
  }
}
