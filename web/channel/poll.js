// Asking the host: the stored copy at load, a live answer once a minute.

// Takes the rows of a JSON text, stores them when they came live, and renders. Answers whether
// the text held rows; text that is not JSON or holds none changes nothing.
function accept(raw, live) {
  let value;
  try {
    value = JSON.parse(raw);
  } catch {
    return false;
  }
  const taken = rowsOf(value);
  if (!taken) return false;
  rows = taken;
  if (live) {
    received = true;
    try {
      localStorage.setItem(key, JSON.stringify(rows));
    } catch {
      // Storage full or refused: the rows are still shown, only the stored copy is older.
    }
  }
  render();
  return true;
}

function loadStored() {
  let stored = null;
  try {
    stored = localStorage.getItem(key);
  } catch {
    stored = null;
  }
  if (stored === null || !accept(stored, false)) render();
}

// The endpoint's rows as JSON text, or null when the request, the status or the body fails.
async function fetchRows() {
  try {
    const response = await fetch('/api/news?id=' + encodeURIComponent(spec.id));
    if (!response.ok) return null;
    const value = await response.json();
    return Array.isArray(value) && value.length ? JSON.stringify(value) : null;
  } catch {
    return null;
  }
}

async function poll() {
  if (busy || document.visibilityState === 'hidden') return;
  busy = true;
  try {
    const raw = await fetchRows();
    if (raw === null || !accept(raw, true)) renderFailure();
  } finally {
    busy = false;
  }
}
