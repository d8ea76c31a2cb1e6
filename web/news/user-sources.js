// The sources the rail shows: the fixed outlets whose address the host was built with (not a
// placeholder), then the user's own, as the host last listed them. Redrawn through the shell's
// list hook whenever a new list arrives.

import { refreshList } from '../shell/index.js';
import { listSources } from './host-sources.js';
import { NEWS_SOURCES } from './sources.js';

let listed = null;  // the host's last answer: { sources, aside, builtIn }; null until one came
let asking = null;

function sameList(a, b) {
  return JSON.stringify(a) === JSON.stringify(b);
}

// Takes a list the host answered (to a change or a listing) and redraws when it differs.
export function takeList(data) {
  if (!data || !Array.isArray(data.sources)) return;
  const next = { sources: data.sources, aside: data.aside || '', builtIn: data.builtIn || [] };
  if (listed && sameList(listed, next)) return;
  listed = next;
  refreshList();
}

// Asks the host for the list (one request at a time).
export function loadSources() {
  if (!asking) {
    asking = listSources().then((r) => {
      asking = null;
      if (r.ok) takeList(r.data);
      return r;
    });
  }
  return asking;
}

export function sourcesLoaded() {
  return listed !== null;
}

export function userSources() {
  return listed ? listed.sources : [];
}

export function setAsideFile() {
  return listed ? listed.aside : '';
}

// A user's source as a rail row: its feed's host gives the favicon fallback; it has no logo.
function outletOf(source) {
  return Object.freeze({ id: source.id, name: source.title, start: source.address, logo: '', user: true });
}

export function shownOutlets() {
  if (!listed) return [];
  const fixed = NEWS_SOURCES.filter((s) => listed.builtIn.includes(s.id));
  return fixed.concat(listed.sources.map(outletOf));
}

export function userOutlet(id) {
  const source = userSources().find((s) => s.id === id);
  return source ? outletOf(source) : null;
}

