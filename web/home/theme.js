// Theme: applyTheme sets the dark or light colour set and remembers it; the theme button flips
// between the two.

import { STORE_KEYS, store } from '../store/index.js';
import { $ } from '../shell/index.js';

/* ---------- theme ---------- */

// "light" gives the light theme; any other value gives the dark one.
export function applyTheme(t) {
  document.documentElement.setAttribute('data-theme', t);
  $('themeBtn').textContent = t === 'light' ? '☀️' : '🌙';
  store.set(STORE_KEYS.theme, t);
}

export function toggleTheme() {
  applyTheme(store.get(STORE_KEYS.theme, 'dark') === 'light' ? 'dark' : 'light');
}
