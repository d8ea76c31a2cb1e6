/* The community key card (showCommKeys): a key field for every bot that lacks one (or for all
   four from the menu), "שמור והתחל" and "המשך עם מי שכבר מחובר". Keys are sealed by the vault
   before they are stored; the fields are masked password fields. */

import { BOTS, KEYS, hasKey, loadKey, saveKey } from '../gateway/index.js';
import { $, IMG, chatEl, cur, refreshList } from '../shell/index.js';
import { STORE_KEYS, store } from '../store/index.js';
import { partsText } from './participants.js';
import { setSub, showChat } from './view.js';

const INTRO = 'כאן כל ה-AI מדברים יחד: עונים לך, עוזרים ומתווכחים זה עם זה, גם בלי שביקשת מכל אחד בנפרד. מפתחות ששמרת כבר בשיחות הפרטיות נטענים אוטומטית';
const NEED_ONE = 'יש להדביק לפחות מפתח אחד.';

function botLine(k) {
  const line = chatEl('div', 'ckLine');
  const img = chatEl('img', 'av');
  img.src = IMG[k];
  img.alt = '';
  img.width = 24;
  img.height = 24;
  const link = chatEl('a', '', 'קבל מפתח');
  link.href = BOTS[k].link;
  link.target = '_blank';
  link.rel = 'noopener noreferrer';
  line.append(img, chatEl('span', 'ckName', BOTS[k].n), link);
  return line;
}

function keyInput(k) {
  const f = chatEl('input');
  f.id = 'ck_' + k;
  f.type = 'password';
  f.dir = 'ltr';
  f.autocomplete = 'off';
  f.spellcheck = false;
  f.placeholder = 'הדבק כאן';
  f.setAttribute('aria-label', 'מפתח API של ' + BOTS[k].n);
  return f;
}

function button(id, text, cls) {
  const b = chatEl('button', cls, text);
  b.id = id;
  b.type = 'button';
  return b;
}

function introText(all, keyed) {
  let text = INTRO;
  if (!all && keyed.length) text += ' (' + keyed.map((k) => BOTS[k].n).join(', ') + ')';
  return text + '. הדבק מפתח לכל מי שחסר.';
}

function keyCard(all, listed, keyed) {
  const card = chatEl('div', 'card comm');
  card.append(chatEl('h3', '', 'הקהילה'), chatEl('p', '', introText(all, keyed)));
  for (const k of listed) card.append(botLine(k), keyInput(k));
  const save = button('cSave', 'שמור והתחל', 'btn');
  save.addEventListener('click', () => saveCard(all, listed, card));
  card.append(save);
  if (!all && keyed.length) {
    const skip = button('cSkip', 'המשך עם מי שכבר מחובר', 'btn2');
    skip.addEventListener('click', skipCard);
    card.append(skip);
  }
  const err = chatEl('div', 'kErr');
  err.id = 'cErr';
  err.setAttribute('role', 'alert');
  card.append(err);
  // Enter in a key field saves, as the button does.
  card.addEventListener('keydown', (e) => {
    if (e.key !== 'Enter' || e.isComposing || e.target.tagName !== 'INPUT') return;
    e.preventDefault();
    if (!save.disabled) saveCard(all, listed, card);
  });
  return card;
}

// In all-keys mode the stored keys are opened only into their masked fields, and only into a
// field the user has not started typing in meanwhile.
async function prefill(listed, card) {
  for (const k of listed) {
    let key = '';
    try {
      key = await loadKey(k);
    } catch (_) {
      continue;
    }
    const f = card.querySelector('#ck_' + k);
    if (card.isConnected && f && f.value === '') f.value = key;
  }
}

export function showCommKeys(all) {
  const keyed = KEYS.filter((k) => hasKey(k));
  const listed = all ? KEYS.slice() : KEYS.filter((k) => !hasKey(k));
  $('msgs').style.display = 'none';
  $('comp').style.display = 'none';
  $('deepbar').style.display = 'none';
  const card = keyCard(!!all, listed, keyed);
  const box = $('keyBox');
  box.replaceChildren(card);
  box.style.display = 'block';
  if (all) prefill(listed, card);
}

// When focus was on the card, which is now gone, the caret goes to the composer.
function skipCard() {
  const focusWasOnCard = $('keyBox').contains(document.activeElement);
  store.set(STORE_KEYS.communitySkip, true);
  setSub(partsText(), false);
  showChat();
  if (focusWasOnCard) $('inp').focus();
}

async function saveCard(all, listed, card) {
  const save = card.querySelector('#cSave');
  const err = card.querySelector('#cErr');
  save.disabled = true;
  err.textContent = '';
  try {
    for (const k of listed) {
      const key = card.querySelector('#ck_' + k).value.trim();
      if (key || all) await saveKey(k, key);
    }
  } catch (e) {
    err.textContent = e && e.message ? String(e.message) : String(e);
    return;
  } finally {
    save.disabled = false;
    refreshList();
  }
  // The user may have left the card while the keys were being sealed.
  if (cur !== 'community' || !card.isConnected) return;
  if (!KEYS.some((k) => hasKey(k))) {
    err.textContent = NEED_ONE;
    return;
  }
  skipCard();
}
