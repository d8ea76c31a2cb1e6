/* Date lines of the message list: before the first message of each day, the day as "היום",
   "אתמול", the weekday within the last week, or else the date, in Hebrew. */

import { chatEl } from '../shell/index.js';

const WEEKDAY_FMT = new Intl.DateTimeFormat('he-IL', { weekday: 'long' });
const DATE_FMT = new Intl.DateTimeFormat('he-IL', { day: 'numeric', month: 'long', year: 'numeric' });
const DAY_MS = 86400000;

// The local calendar day of `ms` as "YYYY-M-D", or '' for no valid time.
function dayKey(ms) {
  const d = new Date(ms);
  if (typeof ms !== 'number' || isNaN(d.getTime())) return '';
  return d.getFullYear() + '-' + (d.getMonth() + 1) + '-' + d.getDate();
}

// Whole calendar days from the day of `ms` to the day of `now` (daylight saving changes the
// length of a day by an hour, which the rounding absorbs).
function daysBefore(ms, now) {
  const a = new Date(ms);
  const b = new Date(now);
  const start = new Date(a.getFullYear(), a.getMonth(), a.getDate()).getTime();
  const today = new Date(b.getFullYear(), b.getMonth(), b.getDate()).getTime();
  return Math.round((today - start) / DAY_MS);
}

function dayLabel(ms, now = Date.now()) {
  const n = daysBefore(ms, now);
  if (n === 0) return 'היום';
  if (n === 1) return 'אתמול';
  if (n > 1 && n < 7) return WEEKDAY_FMT.format(new Date(ms));
  return DATE_FMT.format(new Date(ms));
}

// Before message `m` joins `box`: a date line when its day is not the day of the list's last
// line. A new line also names the earlier lines afresh, since "היום" of a list opened yesterday
// is "אתמול" now.
export function addDayLine(box, m) {
  const day = dayKey(m.t);
  if (!day) return;
  const lines = box.querySelectorAll(':scope > .dayLine');
  const last = lines[lines.length - 1];
  if (last && last.dataset.day === day) return;
  const now = Date.now();
  for (const line of lines) line.textContent = dayLabel(Number(line.dataset.t), now);
  const line = chatEl('div', 'chip dayLine', dayLabel(m.t, now));
  line.dataset.day = day;
  line.dataset.t = String(m.t);
  box.appendChild(line);
}
