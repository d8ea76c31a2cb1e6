/* onChatControl: the chat screen itself, its buttons and text field by what they do, for the
   folders that act on them (the chat, the composer, the call). */

import { $ } from '../shell/index.js';

const CONTROLS = {
  screen: 'chat',
  back: 'back',
  dial: 'dial',
  model: 'mModel',
  deep: 'mDeep',
  apk: 'mApk',
  key: 'mKey',
  clear: 'mClear',
  fav: 'mFav',
  deepSwitch: 'deepBtn',
  apkSwitch: 'apkBtn',
  field: 'inp',
  send: 'send',
};

// `fn` handles the control's `type` events (clicks unless told).
export function onChatControl(name, fn, type = 'click') {
  $(CONTROLS[name]).addEventListener(type, fn);
}
