// Asking the host: the stored copy at load, a live answer once a minute.

import { render, renderFailure } from './render.js';
import { rowsOf } from './rows.js';
import { state } from './state.js';

// Takes the rows of a JSON text, stores them when they came live, and renders. Answers whether
// the text held rows; text that is not JSON or holds none changes nothing.
export function accept(raw, live) {
  let value;
  try {
    value = JSON.parse(raw);
  } catch {
    return false;
  }
  const taken = rowsOf(value);
  if (!taken) return false;
  state.rows = taken;
  if (live) {
    state.received = true;
    try {
      localStorage.setItem(state.key, JSON.stringify(state.rows));
    } catch {
      // Storage full or refused: the rows are still shown, only the stored copy is older.
    }
  }
  render();
  return true;
}

export function loadStored() {
  let stored = null;
  try {
    stored = localStorage.getItem(state.key);
  } catch {
    stored = null;
  }
  if (stored === null || !accept(stored, false)) render();
}

// The endpoint's rows as JSON text, or null when the request, the status or the body fails.
async function fetchRows() {
  try {
    const response = await fetch('/api/news?id=' + encodeURIComponent(state.spec.id));
    if (!response.ok) return null;
    const value = await response.json();
    return Array.isArray(value) && value.length ? JSON.stringify(value) : null;
  } catch {
    return null;
  }
}

export async function poll() {
  if (state.busy || document.visibilityState === 'hidden') return;
  state.busy = true;
  try {
    const raw = await fetchRows();
    if (raw === null || !accept(raw, true)) renderFailure();
  } finally {
    state.busy = false;
  }
}
