/* The model picker: a modal bottom sheet listing the models of the open bot's service, cheapest
   first, from the service's own list (kept for the next question too) or the fixed one; models
   the service calls deprecated are marked so and come last. Provides openModels, closeModels, and
   wireModels, run once at start, which lets a click on the dimmed backdrop close the sheet. */

import { cur, menuButton } from '../chat-screen/index.js';
import { BOTS, getModel, storedKey } from '../gateway/index.js';
import { isolate, note } from '../render/index.js';
import { $, closeOverlay, openOverlay } from '../shell/index.js';
import { STORE_KEYS, store } from '../store/index.js';
import { keepList } from './current.js';
import { serviceModels } from './list.js';
import { FALLBACK, TL, rankModels, tier } from './tiers.js';

const PICKER_SUB = 'מהחינמי והפשוט ועד היקר ביותר';
const PICKER_SUB_FALLBACK = 'לא הצלחתי לטעון את הרשימה מהשרת, מוצגת רשימה כללית (מהזול ליקר)';

// Counts openings, so that a slow list never replaces the list of a later opening (which may
// belong to another bot, whose rows would then store a model for the wrong bot).
let pickerOpening = 0;

function pickerTag(cls, text) {
  const t = document.createElement('span');
  t.className = cls;
  t.textContent = text;
  return t;
}

function modelRow(k, id, current, deprecated) {
  const row = document.createElement('button');
  row.type = 'button';
  row.className = id === current ? 'mo sel' : 'mo';
  if (id === current) row.setAttribute('aria-current', 'true');
  const name = document.createElement('b');
  name.dir = 'ltr';
  name.textContent = id;
  row.appendChild(name);
  const t = tier(k, id);
  row.appendChild(pickerTag('tg t' + t, TL[t]));
  if (k === 'gemini' && t <= 2) row.appendChild(pickerTag('tg fr', 'חינמי'));
  if (deprecated) row.appendChild(pickerTag('tg dep', 'יוצא משימוש'));
  const check = pickerTag('ck', '✓');
  check.setAttribute('aria-hidden', 'true');
  row.appendChild(check);
  row.addEventListener('click', () => pickModel(k, id));
  return row;
}

function pickModel(k, id) {
  store.set(STORE_KEYS.model(k), id);
  closeModels();
  note('הדגם הוחלף ל-' + isolate(id));
}

function showPickerHint(text) {
  const hint = document.createElement('div');
  hint.className = 'hint';
  hint.textContent = text;
  $('shlist').replaceChildren(hint);
}

export async function openModels() {
  const k = cur;
  if (!BOTS[k]) return;
  const opening = ++pickerOpening;
  $('shsub').textContent = PICKER_SUB;
  showPickerHint('טוען דגמים...');
  const sheet = $('sheet');
  openOverlay(sheet, {
    modal: true,
    show: () => { sheet.style.display = 'flex'; },
    hide: () => { sheet.style.display = 'none'; },
    focus: () => $('shPanel'),
    fallback: menuButton,
  });
  let lists = null;
  try {
    lists = await serviceModels(k, storedKey(k));
    await keepList(k, storedKey(k), lists);
  } catch (_) {
    lists = null;
  }
  if (opening !== pickerOpening) return;
  let entries = lists ? lists.chat : [];
  if (!entries.length) {
    entries = FALLBACK[k].map(id => ({ id: id, deprecated: false }));
    $('shsub').textContent = PICKER_SUB_FALLBACK;
  }
  const current = getModel(k);
  const old = entries.filter(e => e.deprecated).map(e => e.id);
  const ids = entries.map(e => e.id).concat([current]);
  const rows = rankModels(k, ids, old).map(id => modelRow(k, id, current, old.includes(id)));
  const list = $('shlist');
  // Focus still on the panel (the list was loading) moves to the current model's row.
  const panelHadFocus = document.activeElement === $('shPanel');
  list.replaceChildren(...rows);
  if (panelHadFocus) (list.querySelector('.mo.sel') || rows[0]).focus();
}

// Also hides a sheet shown without openOverlay.
export function closeModels() {
  closeOverlay($('sheet'));
  $('sheet').style.display = 'none';
}

// A click on the dimmed backdrop (the sheet itself, not its panel) closes the sheet.
export function wireModels() {
  $('sheet').addEventListener('click', (e) => {
    if (e.target === $('sheet')) closeModels();
  });
}
