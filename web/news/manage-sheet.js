// Managing the user's sources: rename, move up or down, remove, and carry the list out as an
// OPML 2.0 file or in from another reader's.

import { announce } from '../shell/index.js';
import { problemText, removeSource, renameSource, reorderSources } from './host-sources.js';
import { opmlPicker } from './import-sheet.js';
import { writeOpml } from './opml.js';
import { button, el, messageLine, openSheet } from './sheet.js';
import { takeList, userSources } from './user-sources.js';

function exportOpml() {
  const blob = new Blob([writeOpml(userSources())], { type: 'text/x-opml' });
  const a = document.createElement('a');
  a.href = URL.createObjectURL(blob);
  a.download = 'vezizov-ai-sources.opml';
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 1000);
}

// Where focus goes once the list is drawn again: the same control of the row at `index` (the
// moved row, the renamed one, or the one that took a removed row's place), else that row's other
// arrow when this one is now disabled, else the last row's; with no row left, the sheet's close.
function focusAfter(list, closeButton, index, role) {
  const rows = list.querySelectorAll('li[data-id]');
  const row = rows[Math.min(index, rows.length - 1)];
  if (!row) {
    closeButton.focus();
    return;
  }
  const other = { up: 'down', down: 'up' }[role];
  const pick = [role, other].map((r) => r && row.querySelector(`[data-role="${r}"]`))
    .find((b) => b && !b.disabled);
  (pick || row.querySelector('[data-role="rename"]')).focus();
}

function fill(panel, close) {
  const list = el('ul');
  list.style.cssText = 'list-style:none;padding:0;max-height:50vh;overflow:auto';
  const problem = messageLine(true);
  const closeButton = button('סגירה', close);

  // Applies a change the host answers with the new list; `done(sources)` gives the row to focus
  // and the words to announce.
  async function apply(change, done) {
    const r = await change;
    if (!r.ok) {
      problem.textContent = problemText(r.error);
      return;
    }
    problem.textContent = '';
    takeList(r.data);
    draw();
    const { index, role, words } = done(userSources());
    focusAfter(list, closeButton, index, role);
    announce(words);
  }

  function move(source, index, by) {
    const ids = userSources().map((s) => s.id);
    const [id] = ids.splice(index, 1);
    ids.splice(index + by, 0, id);
    apply(reorderSources(ids), (sources) => {
      const at = sources.findIndex((s) => s.id === source.id);
      return {
        index: at,
        role: by < 0 ? 'up' : 'down',
        words: 'המקור ' + source.title + ' הועבר למקום ' + (at + 1) + ' מתוך ' + sources.length + '.',
      };
    });
  }

  function rename(source, index) {
    const title = window.prompt('שם חדש למקור', source.title);
    if (title === null) return;
    apply(renameSource(source.id, title), (sources) => {
      const renamed = sources.find((s) => s.id === source.id);
      return {
        index,
        role: 'rename',
        words: 'שם המקור ' + source.title + ' שונה ל־' + (renamed ? renamed.title : title) + '.',
      };
    });
  }

  function remove(source, index) {
    if (!window.confirm('להסיר את המקור "' + source.title + '"?')) return;
    apply(removeSource(source.id), () => ({ index, role: 'remove', words: 'המקור ' + source.title + ' הוסר.' }));
  }

  function control(text, label, role, onClick) {
    const b = button(text, onClick);
    b.setAttribute('aria-label', label);
    b.dataset.role = role;
    return b;
  }

  function rowOf(source, index, count) {
    const li = el('li');
    li.dataset.id = source.id;
    li.style.cssText = 'display:flex;flex-wrap:wrap;align-items:center;gap:6px;margin:6px 0';
    const name = el('span', source.title);
    name.style.flex = '1 1 100%';
    const up = control('▲', 'העברת ' + source.title + ' למעלה', 'up', () => move(source, index, -1));
    up.disabled = index === 0;
    const down = control('▼', 'העברת ' + source.title + ' למטה', 'down', () => move(source, index, 1));
    down.disabled = index === count - 1;
    li.append(name, up, down,
      control('שינוי שם', 'שינוי השם של ' + source.title, 'rename', () => rename(source, index)),
      control('הסרה', 'הסרת ' + source.title, 'remove', () => remove(source, index)));
    return li;
  }

  function draw() {
    const sources = userSources();
    list.replaceChildren(...sources.map((s, i) => rowOf(s, i, sources.length)));
    if (!sources.length) list.appendChild(el('li', 'אין עדיין מקורות שהוספת.'));
  }

  const picker = opmlPicker(problem, () => document.body);
  draw();
  panel.append(list, problem, button('ייצוא לקובץ OPML', exportOpml),
    button('ייבוא מקובץ OPML', () => picker.click()), picker, closeButton);
}

export function openManageSheet(fallback) {
  openSheet('ניהול מקורות החדשות', fill, fallback);
}
