/* The community run's number, changed only through the functions below. runId: raising it stops
   the run in flight, whose pending answer is then dropped at its next check. Whether a run is
   going (`running`, which the send button shows) is the chat screen's. */

import { markRunning } from '../chat-screen/index.js';

export let runId = 0;

// Starts a new run and returns its number.
export function nextRun() {
  runId++;
  return runId;
}

// Raising the number is what stops the run in flight.
export function stopRun() {
  runId++;
  markRunning(false);
}
