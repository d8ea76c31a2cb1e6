// Features that other folders already call but that are not built yet. Each is reached through
// window under its own name and does nothing (or gives the stated fallback) while that name is
// missing. When a feature lands, its line here goes and its callers import the real function.

export function isBuilt(name) {
  return typeof window[name] === 'function';
}

function whenBuilt(name, fallback) {
  return (...args) => (isBuilt(name) ? window[name](...args) : fallback);
}

/* ---------- news rail ---------- */

export const renderNews = whenBuilt('renderNews');
