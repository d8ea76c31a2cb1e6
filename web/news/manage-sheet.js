// Managing the user's sources: rename, move up or down, remove, and carry the list out as an
// OPML 2.0 file or in from another reader's.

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

function fill(panel, close) {
  const list = el('ul');
  list.style.cssText = 'list-style:none;padding:0;max-height:50vh;overflow:auto';
  const problem = messageLine(true);

  async function apply(change) {
    const r = await change;
    if (!r.ok) {
      problem.textContent = problemText(r.error);
      return;
    }
    problem.textContent = '';
    takeList(r.data);
    draw();
  }

  function move(index, by) {
    const ids = userSources().map((s) => s.id);
    const [id] = ids.splice(index, 1);
    ids.splice(index + by, 0, id);
    apply(reorderSources(ids));
  }

  function rename(source) {
    const title = window.prompt('שם חדש למקור', source.title);
    if (title === null) return;
    apply(renameSource(source.id, title));
  }

  function remove(source) {
    if (!window.confirm('להסיר את המקור "' + source.title + '"?')) return;
    apply(removeSource(source.id));
  }

  function rowOf(source, index, count) {
    const li = el('li');
    li.style.cssText = 'display:flex;flex-wrap:wrap;align-items:center;gap:6px;margin:6px 0';
    const name = el('span', source.title);
    name.style.flex = '1 1 100%';
    const up = button('▲', () => move(index, -1));
    up.setAttribute('aria-label', 'העברת ' + source.title + ' למעלה');
    up.disabled = index === 0;
    const down = button('▼', () => move(index, 1));
    down.setAttribute('aria-label', 'העברת ' + source.title + ' למטה');
    down.disabled = index === count - 1;
    const renameButton = button('שינוי שם', () => rename(source));
    renameButton.setAttribute('aria-label', 'שינוי השם של ' + source.title);
    const removeButton = button('הסרה', () => remove(source));
    removeButton.setAttribute('aria-label', 'הסרת ' + source.title);
    li.append(name, up, down, renameButton, removeButton);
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
    button('ייבוא מקובץ OPML', () => picker.click()), picker, button('סגירה', close));
}

export function openManageSheet(fallback) {
  openSheet('ניהול מקורות החדשות', fill, fallback);
}
