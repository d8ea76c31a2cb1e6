/* The community run's state, changed only through the functions below.
   runId: the number of the current run; raising it stops the run in flight, whose pending answer
   is then dropped at its next check. running: a run is going (the send button shows the stop
   square while the composer is blank). */

export let runId = 0;
export let running = false;

export function markRunning(flag) {
  running = !!flag;
}

// Starts a new run and returns its number.
export function nextRun() {
  runId++;
  return runId;
}

// Raising the number is what stops the run in flight.
export function stopRun() {
  runId++;
  running = false;
}
