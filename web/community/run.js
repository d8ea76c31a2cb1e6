/* A community run (runGroup): up to three rounds in which every keyed bot, in a fresh random
   order each round, answers the user and the others or passes; at most 12 posts. The run stops at
   its next check once runId has moved on (stop click, any chat opened, back, clear chat, a new
   message). */

import { setRunning, setSub } from '../chat-screen/index.js';
import { failureText } from '../failure-text.js';
import { BOTS } from '../gateway/index.js';
import { bubble, errMsg, isolate, scrollToEnd, typingOff, typingOn } from '../render/index.js';
import { answerArrived, appendMessage, saveHist } from '../store/index.js';
import { clean, isPass } from './clean.js';
import { participants, partsText } from './participants.js';
import { shuffle } from './shuffle.js';
import { nextRun, runId } from './state.js';
import { askGroup } from './turn.js';

const ROUNDS = 3;
const MAX_POSTS = 12;
const ERROR_KEEP = 160;
const NO_KEYS = 'אין מפתחות API. פתח ⋮ ← מפתחות API.';

// The first 160 characters of what a failure says (characters, not UTF-16 units).
function shortFailure(e) {
  const msg = failureText(e);
  return Array.from(msg.slice(0, ERROR_KEEP * 2)).slice(0, ERROR_KEEP).join('');
}

function post(k, text) {
  const m = { r: 'bot', who: k, text: text, t: Date.now() };
  appendMessage('community', m);
  answerArrived('community', m);
  bubble(m);
  scrollToEnd();
  saveHist('community');
}

// One run; `my` is its number. Resolves when it ends, however it ends.
async function rounds(my) {
  let people = participants();
  let posted = 0;
  for (let round = 0; round < ROUNDS && posted < MAX_POSTS; round++) {
    let spoke = false;
    for (const k of shuffle(people)) {
      if (runId !== my) return;
      setSub(isolate(BOTS[k].n) + ' מקליד/ה...', true);
      typingOn(k);
      let answer;
      try {
        answer = await askGroup(k, round);
      } catch (e) {
        if (runId !== my) return;
        typingOff();
        errMsg(isolate(BOTS[k].n) + ': ' + isolate(shortFailure(e)));
        people = people.filter((p) => p !== k);
        continue;
      }
      typingOff();
      if (runId !== my) return;
      const text = clean(answer, k);
      if (isPass(text)) continue;
      post(k, text);
      posted++;
      spoke = true;
    }
    if (!spoke) return;
  }
}

// Started by send right after the user's message is stored; not awaited by it, and it never
// rejects.
export async function runGroup() {
  const my = nextRun();
  if (participants().length === 0) {
    errMsg(NO_KEYS);
    setRunning(false);
    return;
  }
  setRunning(true);
  try {
    await rounds(my);
  } catch (e) {
    console.error(e);
  } finally {
    // A superseded run leaves the send button and the subtitle to whoever superseded it.
    if (runId === my) {
      setRunning(false);
      setSub(partsText(), false);
    }
  }
}
