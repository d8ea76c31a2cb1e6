// announce: reads a short text out to screen readers through one polite live region, for what
// appears where the reader is not (an answer arriving, a note, an error line).

const ANNOUNCER_ID = 'announcer';

function announcer() {
  let el = document.getElementById(ANNOUNCER_ID);
  if (!el) {
    el = document.createElement('div');
    el.id = ANNOUNCER_ID;
    el.className = 'srOnly';
    el.setAttribute('role', 'status');
    el.setAttribute('aria-live', 'polite');
    document.body.appendChild(el);
  }
  return el;
}

// The same text twice in a row is changed by a trailing no-break space, so it is read again.
export function announce(text) {
  const el = announcer();
  const t = String(text == null ? '' : text);
  el.textContent = el.textContent === t ? t + '\u00a0' : t;
}
