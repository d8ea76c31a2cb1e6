// renderNews: the rail of news outlets at the top of the updates tab: the fixed outlets the host
// was built with and the user's own sources, with the ways to add, manage and import them (an
// invitation to when there are none yet). A button asks the bridge (through window, where a
// device side may put its own) to open the outlet's channel; a logo that fails falls back to the
// favicon service's icon of the start page's host, then to the name.

import { SETTINGS } from '../settings.js';
import { openAddSheet } from './add-sheet.js';
import { opmlPicker } from './import-sheet.js';
import { openManageSheet } from './manage-sheet.js';
import { button, el, messageLine } from './sheet.js';
import { loadSources, setAsideFile, shownOutlets, sourcesLoaded, userSources } from './user-sources.js';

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
  if (source.logo) {
    img.src = source.logo;
  } else if (fallbacks.length) {
    img.src = fallbacks.shift();
  } else {
    img.remove();
    ring.textContent = source.name;
    return ring;
  }
  ring.appendChild(img);
  return ring;
}

function buttonOf(source, feedback) {
  const button = document.createElement('button');
  button.type = 'button';
  if (source.user) button.className = 'userSource';
  button.setAttribute('aria-describedby', RAIL_HINT_ID);
  const label = document.createElement('span');
  label.textContent = source.name;
  button.append(ringOf(source), label);
  button.addEventListener('click', () => {
    feedback.textContent = window.nativeAction('news:' + source.id) === 'ok' ? '' : OPEN_FAILED;
  });
  return button;
}

const INVITE = 'עדיין אין כאן מקורות חדשות. אפשר להוסיף אתר או ערוץ RSS שאוהבים, או לייבא את רשימת ' +
  'המקורות מקובץ OPML של קורא חדשות אחר.';

function asideNotice(path) {
  const p = el('p', 'קובץ המקורות השמור לא היה קריא, ולכן נשמר בצד בשם ', 'unsetNotice');
  const name = el('bdi', path);
  name.dir = 'ltr';
  p.append(name, '. הרשימה מתחילה מחדש; הקובץ הישן לא נמחק.');
  return p;
}

// Add, manage and import, under the rail; with no outlet at all, the invitation first.
function toolsOf(count) {
  const tools = el('div', undefined, 'newsTools');
  tools.style.cssText = 'display:flex;flex-wrap:wrap;gap:8px;margin:6px 0';
  const problem = messageLine(true);
  const picker = opmlPicker(problem, () => document.body);
  const fallback = () => document.body;
  tools.appendChild(button('הוספת מקור', () => openAddSheet(fallback)));
  tools.appendChild(button('ייבוא OPML', () => picker.click()));
  if (userSources().length) tools.appendChild(button('ניהול המקורות', () => openManageSheet(fallback)));
  const block = el('div');
  if (!count) block.appendChild(el('p', INVITE));
  block.append(tools, picker, problem);
  return block;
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
  const outlets = shownOutlets();
  for (const source of outlets) rail.appendChild(buttonOf(source, feedback));
  const hint = document.createElement('span');
  hint.id = RAIL_HINT_ID;
  hint.className = 'srOnly';
  hint.textContent = RAIL_HINT;
  strip.append(title, rail, feedback, hint);
  if (setAsideFile()) strip.appendChild(asideNotice(setAsideFile()));
  if (sourcesLoaded()) strip.appendChild(toolsOf(outlets.length));
  parent.appendChild(strip);
  // The host's list may have changed (or not come yet): a new one redraws the list.
  loadSources();
}
