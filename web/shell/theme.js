// Theme: applyTheme sets the dark or light colour set and remembers it; the theme button flips
// between the two.

/* ---------- theme ---------- */

// "light" gives the light theme; any other value gives the dark one.
function applyTheme(t) {
  document.documentElement.setAttribute('data-theme', t);
  $('themeBtn').textContent = t === 'light' ? '☀️' : '🌙';
  store.set('theme', t);
}

function toggleTheme() {
  applyTheme(store.get('theme', 'dark') === 'light' ? 'dark' : 'light');
}
