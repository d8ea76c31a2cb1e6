// Features that other folders already call but that are not built yet. Each is reached through
// window under its own name and does nothing (or gives the stated fallback) while that name is
// missing. When a feature lands, its line here goes and its callers import the real function.

export function isBuilt(name) {
  return typeof window[name] === 'function';
}

function whenBuilt(name, fallback) {
  return (...args) => (isBuilt(name) ? window[name](...args) : fallback);
}

/* ---------- voice ---------- */

export const openCall = whenBuilt('openCall');
export const dialGemini = whenBuilt('dialGemini');
export const desktopListen = whenBuilt('desktopListen');

// The Gemini dial that waits for a key to be saved.
export function isDialPending() {
  return !!window.pendingDial;
}

export function clearDialPending() {
  if ('pendingDial' in window) window.pendingDial = false;
}

/* ---------- community ---------- */

export const runGroup = whenBuilt('runGroup');
export const showCommKeys = whenBuilt('showCommKeys');
export const partsText = whenBuilt('partsText', '');

/* ---------- phone ---------- */

export const runDevice = whenBuilt('runDevice', null);
