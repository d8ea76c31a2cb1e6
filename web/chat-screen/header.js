/* The chat screen's bar: the chat's name and avatar, the subtitle (setSub), the menu's items and
   the deep-mode bar's two switches. */

import { fillIsolated } from '../isolate.js';
import { $ } from '../shell/index.js';

const MENU_ITEMS = {
  model: 'mModel', deep: 'mDeep', apk: 'mApk', key: 'mKey', fav: 'mFav', clear: 'mClear',
};

// `avatar` is an element, or markup made from escaped values.
export function setChatHeader(name, avatar) {
  $('cname').textContent = name;
  if (typeof avatar === 'string') $('cavw').innerHTML = avatar;
  else $('cavw').replaceChildren(avatar);
}

export function focusChatName() {
  $('cname').focus({ preventScroll: true });
}

// The subtitle is a status line read out on change; `quiet` changes (the counting seconds of a
// deep answer) are shown but not read, or the reader would speak once a second.
export function setSub(text, typing, quiet) {
  const s = $('csub');
  s.setAttribute('aria-live', quiet ? 'off' : 'polite');
  s.replaceChildren();
  fillIsolated(s, text);
  s.className = typing ? 'ty' : '';
}

// The phone icon's label and tooltip: whom it calls from this chat.
export function setDialLabel(text) {
  $('dial').setAttribute('aria-label', text);
  $('dial').title = text;
}

// Menu items by name: model, deep, apk, key, fav or clear.
export function showMenuItem(name, shown) {
  $(MENU_ITEMS[name]).style.display = shown ? '' : 'none';
}

export function setMenuText(name, text) {
  $(MENU_ITEMS[name]).textContent = text;
}

// The deep-mode bar's switches: deep lit by deep mode, APK lit by APK mode and dimmed while deep
// mode is off.
export function setModeSwitches(deep, apk) {
  $('deepBtn').classList.toggle('on', deep);
  $('apkBtn').classList.toggle('on', apk);
  $('deepBtn').setAttribute('aria-checked', String(deep));
  $('apkBtn').setAttribute('aria-checked', String(apk));
  $('apkBtn').classList.toggle('dis', !deep);
}
