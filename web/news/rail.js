// renderNews: the rail of news outlets at the top of the updates tab. A button asks the bridge
// (through window, where a device side may put its own) to open the outlet's channel; a logo that
// fails falls back to the favicon service's icon of the start page's host, then to the name.

import { SETTINGS } from '../settings.js';
import { NEWS_SOURCES } from './sources.js';

const OPEN_FAILED = 'לא ניתן לפתוח את הערוץ במכשיר.';
// Each button is named by its visible label and described by what it does. (A name that adds to
// the label reads badly with the ring's text fallback, which repeats the label.)
const RAIL_HINT = 'פתיחת סטטוס';
const RAIL_HINT_ID = 'newsRailHint';

function faviconOf(source) {
  let host = '';
  try {
    host = new URL(source.start).hostname;
  } catch {
    return null;
  }
  const query = new URLSearchParams({ sz: '128', domain: host });
  return SETTINGS.faviconService.replace(/\/+$/, '') + '/s2/favicons?' + query;
}

function ringOf(source) {
  const ring = document.createElement('span');
  ring.className = 'newsRing';
  // The logo, or the name again when no logo loads, repeats the label under it: the button is
  // named by the label alone.
  ring.setAttribute('aria-hidden', 'true');
  const img = document.createElement('img');
  img.alt = '';
  const fallbacks = [faviconOf(source)].filter(Boolean);
  img.addEventListener('error', () => {
    if (fallbacks.length) {
      img.src = fallbacks.shift();
      return;
    }
    img.remove();
    ring.textContent = source.name;
  });
  img.src = source.logo;
  ring.appendChild(img);
  return ring;
}

function buttonOf(source, feedback) {
  const button = document.createElement('button');
  button.type = 'button';
  button.setAttribute('aria-describedby', RAIL_HINT_ID);
  const label = document.createElement('span');
  label.textContent = source.name;
  button.append(ringOf(source), label);
  button.addEventListener('click', () => {
    feedback.textContent = window.nativeAction('news:' + source.id) === 'ok' ? '' : OPEN_FAILED;
  });
  return button;
}

export function renderNews(parent) {
  const strip = document.createElement('section');
  strip.className = 'newsStrip';
  strip.dir = 'rtl';
  const title = document.createElement('div');
  title.textContent = 'סטטוסים של חדשות';
  const rail = document.createElement('div');
  rail.className = 'newsSources';
  const feedback = document.createElement('div');
  feedback.id = 'feedback';
  feedback.setAttribute('role', 'status');
  for (const source of NEWS_SOURCES) rail.appendChild(buttonOf(source, feedback));
  const hint = document.createElement('span');
  hint.id = RAIL_HINT_ID;
  hint.className = 'srOnly';
  hint.textContent = RAIL_HINT;
  strip.append(title, rail, feedback, hint);
  parent.appendChild(strip);
}
