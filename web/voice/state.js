/* Page-wide state of the voice call, changed only through the functions below.
   callActive: a call is in progress.
   sessionId: raised at every call start and every hang-up; a turn belongs to the value it
   started under, so nothing of an ended call reaches a later one.
   pendingDial: a Gemini call waits for the user to save a Gemini key. */

export let callActive = false;
export let sessionId = 0;
export let pendingDial = false;

export function startSession() {
  callActive = true;
  pendingDial = false;
  sessionId++;
}

export function endSession() {
  sessionId++;
  callActive = false;
  pendingDial = false;
}

export function setPendingDial(flag) {
  pendingDial = !!flag;
}

// A check for the turn that starts now: true while the same call still runs.
export function turnGuard() {
  const id = sessionId;
  return () => callActive && sessionId === id;
}
