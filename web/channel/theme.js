// The channel page follows the app's theme: it reads the theme the main page keeps in local
// storage at start, and again whenever the main page changes it (a storage event).

import { STORE_KEYS } from '../store/keys.js';

function storedTheme() {
  try {
    return JSON.parse(localStorage.getItem(STORE_KEYS.theme));
  } catch (_) {
    return null;
  }
}

// "light" gives the light look; any other value, or none, the dark one.
function applyTheme() {
  document.documentElement.setAttribute('data-theme', storedTheme() === 'light' ? 'light' : 'dark');
}

export function followTheme() {
  applyTheme();
  window.addEventListener('storage', (e) => {
    if (e.key === STORE_KEYS.theme || e.key === null) applyTheme();
  });
}
