/* chatCommand: the phone commands' hook in chats and calls. A message is taken as a command only
   where a device build carries commands out (on the desktop every message goes to the bot), and
   only when the whole message is one command: a short single clause, and for an app or a call,
   a name the device knows. A sentence that merely starts with a command word ("פתח לי מסעדה…",
   "התקשר לאמא ותגיד לה…") goes to the bot. The command panel runs any text it is given. */

import { devicePresent } from '../bridge/index.js';
import { normaliseCommand, parsePhoneCommand } from './parse.js';
import { deviceResult } from './panel.js';
import { appsNamed, reachable, resolveDevice } from './resolve.js';

// Commands are a few words ("פתח הגדרות בלוטות", "כוון את הבהירות ל 100 אחוזים").
const MAX_WORDS = 6;
// Punctuation or a dash between words joins clauses: a sentence, not a command.
const CLAUSE_BREAK = /[,;:!?.،]\s*\S|\s[-–—]\s|[\n\r]/;

function oneClause(text) {
  const t = normaliseCommand(text);
  return t !== '' && !CLAUSE_BREAK.test(t) && t.split(/\s+/).length <= MAX_WORDS;
}

// Text typed or a button tapped on the device is a word or a short phrase ("הקלד שלום לכולם");
// a longer one is a request to the bot ("הקלד שלום בעשר שפות שונות").
const MAX_SCREEN_WORDS = 3;
const SCREEN_TEXT = /^screen:(?:tap|type):/;

// Whether the action's argument names something on the device, when it takes a free name.
function namesKnownTarget(action) {
  if (SCREEN_TEXT.test(action.key)) {
    return action.key.replace(SCREEN_TEXT, '').trim().split(/\s+/).length <= MAX_SCREEN_WORDS;
  }
  if (action.key === 'app' || action.key === 'uninstall') {
    const ids = appsNamed(action.value);
    return !!ids && ids.size === 1;
  }
  if (action.key === 'phone') return reachable(action.value);
  return true;
}

// The action pair when the whole of `text` is one command a device can run, else null.
function wholeCommand(text) {
  if (!devicePresent() || !oneClause(text)) return null;
  const action = parsePhoneCommand(text);
  return action && namesKnownTarget(action) ? action : null;
}

// A chat's or a call's text carried out when it is such a command: its result line, else null.
export function chatCommand(text) {
  const action = wholeCommand(text);
  if (!action) return null;
  const line = resolveDevice(action);
  deviceResult(line);
  return line;
}
