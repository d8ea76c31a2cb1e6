/* The models a key can reach at its bot's service. serviceModels gives every model the service
   lists, each { id, deprecated } (a model the service reports as retired is left out);
   listModels gives the chat models among them. Both reject when there is no key, when the answer
   is not JSON, or when its status is outside 200-299. */

import {
  answerError, anthropicHeaders, chatBase, chatHeaders, geminiBase, geminiChatModels,
  geminiHeaders, getServiceJson, keyForRequest,
} from '../gateway/index.js';
import { SETTINGS } from '../settings.js';

const OPENAI_CHAT = /^(gpt|o\d|chatgpt)/;
const OPENAI_NOT_CHAT =
  /instruct|audio|realtime|transcribe|tts|image|search|embedding|moderation|codex|vision|dall|whisper/;
const XAI_NOT_CHAT = /image|video|imagine|embed/;

function modelListRequest(k, key) {
  if (k === 'gemini') return [geminiBase() + '?pageSize=200', geminiHeaders(key)];
  if (k === 'claude') return [SETTINGS.anthropicApi + '/v1/models?limit=100', anthropicHeaders(key)];
  return [chatBase(k) + '/v1/models', chatHeaders(key)];
}

// A date the service gives as RFC 3339 text or as Unix seconds, in milliseconds; NaN when none.
function dateOf(v) {
  if (typeof v === 'number') return v * 1000;
  return typeof v === 'string' ? Date.parse(v) : NaN;
}

// Anthropic says `lifecycle` and `deprecated_at`; OpenAI may give a `shutdown_date`, which once
// past means the model is gone.
function lifecycleOf(e, now) {
  if (e.lifecycle === 'retired') return 'retired';
  const shutdown = dateOf(e.shutdown_date);
  if (shutdown <= now) return 'retired';
  if (e.lifecycle === 'deprecated' || e.deprecated_at || e.shutdown_date) return 'deprecated';
  return 'active';
}

// Every entry of `data.data` with a string id, retired ones left out.
function listedEntries(data) {
  const list = data && Array.isArray(data.data) ? data.data : [];
  const now = Date.now();
  const out = [];
  for (const e of list) {
    if (!e || typeof e.id !== 'string' || !e.id) continue;
    const life = lifecycleOf(e, now);
    if (life !== 'retired') out.push({ id: e.id, deprecated: life === 'deprecated' });
  }
  return out;
}

// Gemini lists every model that generates content, speech models included.
function geminiEntries(data) {
  const models = data && Array.isArray(data.models) ? data.models : [];
  return models
    .filter(m => m && typeof m.name === 'string' && Array.isArray(m.supportedGenerationMethods) &&
      m.supportedGenerationMethods.includes('generateContent'))
    .map(m => ({ id: m.name.replace(/^models\//, ''), deprecated: false }));
}

function entriesOf(k, data) {
  return k === 'gemini' ? geminiEntries(data) : listedEntries(data);
}

// The chat models among `entries`, which came from the answer `data`.
function chatEntries(k, entries, data) {
  if (k === 'gemini') {
    const chat = new Set(geminiChatModels(data, /gemini/));
    return entries.filter(e => chat.has(e.id));
  }
  if (k === 'claude') return entries;
  if (k === 'gpt') return entries.filter(e => OPENAI_CHAT.test(e.id) && !OPENAI_NOT_CHAT.test(e.id));
  return entries.filter(e => !XAI_NOT_CHAT.test(e.id));
}

// { all, chat }: every listed model and the chat models among them, each { id, deprecated }.
export async function serviceModels(k, apiKey, signal) {
  const key = await keyForRequest(k, apiKey);
  if (!key) throw new Error('no key');
  const [url, headers] = modelListRequest(k, key);
  const { status, data } = await getServiceJson(url, headers, signal);
  if (status < 200 || status > 299) throw answerError(data, status);
  const all = entriesOf(k, data);
  return { all: all, chat: chatEntries(k, all, data) };
}

export async function listModels(k, apiKey) {
  return (await serviceModels(k, apiKey)).chat.map(e => e.id);
}
