/* Cleaning a community answer: clean drops the bot's own-name prefix ("**קלוד**: ..."), and
   isPass tells an answer that posts nothing (empty, or beginning with the word SKIP). */

import { BOTS } from '../gateway/index.js';

const PASS_RE = /^\s*skip\b/i;

function escapeRe(s) {
  return s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

// The name and key are escaped: a display name such as "GPT" is plain text, and a name with a
// pattern character must not change what the pattern matches.
function prefixRe(k) {
  const names = [BOTS[k] ? BOTS[k].n : '', String(k)].filter((n) => n).map(escapeRe);
  return new RegExp('^\\s*\\*{0,2}(?:' + names.join('|') + ')\\*{0,2}\\s*[:：-]\\s*', 'i');
}

export function clean(text, k) {
  const s = text == null ? '' : String(text);
  return s.replace(prefixRe(k), '').trim();
}

export function isPass(cleaned) {
  return cleaned === '' || PASS_RE.test(cleaned);
}
