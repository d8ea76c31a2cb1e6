/* Page-wide state of the voice call, changed only through the functions below.
   callActive: a call is in progress.
   sessionId: raised at every call start and every hang-up; a turn belongs to the value it
   started under, so nothing of an ended call reaches a later one.
   A Gemini call that waits for its key (pendingDial) is the chat screen's; a call's start and
   end give it up. */

import { setPendingDial } from '../chat-screen/index.js';

export let callActive = false;
export let sessionId = 0;

export function startSession() {
  callActive = true;
  setPendingDial(false);
  sessionId++;
}

export function endSession() {
  sessionId++;
  callActive = false;
  setPendingDial(false);
}

// A check for the turn that starts now: true while the same call still runs.
export function turnGuard() {
  const id = sessionId;
  return () => callActive && sessionId === id;
}
