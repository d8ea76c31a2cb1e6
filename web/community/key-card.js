/* The community key card (showCommKeys): a key field for every bot that lacks one (or for all
   four from the menu), "שמור והתחל" and "המשך עם מי שכבר מחובר". Keys are sealed by the vault
   before they are stored; the fields are masked password fields (the frame both key cards share
   is the chat screen's). */

import {
  cardError, cardHolds, cur, focusComposer, maskedField, prefillField, saveOnEnter, setSub,
  showCard,
} from '../chat-screen/index.js';
import { failureText } from '../failure-text.js';
import { BOTS, KEYS, hasKey, loadKey, saveKey } from '../gateway/index.js';
import { IMG, chatEl, refreshList } from '../shell/index.js';
import { STORE_KEYS, store } from '../store/index.js';
import { partsText } from './participants.js';
import { showCommunity } from './view.js';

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
  const f = maskedField('ck_' + k, 'הדבק כאן');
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

// The card and its key fields by bot.
function keyCard(all, listed, keyed) {
  const card = chatEl('div', 'card comm');
  card.append(chatEl('h3', '', 'הקהילה'), chatEl('p', '', introText(all, keyed)));
  const fields = {};
  for (const k of listed) {
    fields[k] = keyInput(k);
    card.append(botLine(k), fields[k]);
  }
  const save = button('cSave', 'שמור והתחל', 'btn');
  card.append(save);
  if (!all && keyed.length) {
    const skip = button('cSkip', 'המשך עם מי שכבר מחובר', 'btn2');
    skip.addEventListener('click', skipCard);
    card.append(skip);
  }
  const err = cardError('cErr');
  card.append(err);
  const saveKeys = () => saveCard(all, listed, { card, fields, save, err });
  save.addEventListener('click', saveKeys);
  saveOnEnter(card, save, saveKeys);
  return { card, fields };
}

// In all-keys mode the stored keys are opened into their masked fields, one after the other.
async function prefill(listed, card, fields) {
  for (const k of listed) await prefillField(card, fields[k], () => loadKey(k));
}

export function showCommKeys(all) {
  const keyed = KEYS.filter((k) => hasKey(k));
  const listed = all ? KEYS.slice() : KEYS.filter((k) => !hasKey(k));
  const { card, fields } = keyCard(!!all, listed, keyed);
  showCard(card);
  if (all) prefill(listed, card, fields);
}

// When focus was on the card, which is now gone, the caret goes to the composer.
function skipCard() {
  const focusWasOnCard = cardHolds(document.activeElement);
  store.set(STORE_KEYS.communitySkip, true);
  setSub(partsText(), false);
  showCommunity();
  if (focusWasOnCard) focusComposer();
}

async function saveCard(all, listed, { card, fields, save, err }) {
  save.disabled = true;
  err.textContent = '';
  try {
    for (const k of listed) {
      const key = fields[k].value.trim();
      if (key || all) await saveKey(k, key);
    }
  } catch (e) {
    err.textContent = failureText(e);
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
