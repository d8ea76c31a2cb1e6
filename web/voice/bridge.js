/* nativeAction: the page's one call into device services. A device build (or the page's own
   bridge) puts its nativeAction on window; until one is there, this seam gives the desktop's
   answers to the actions the call and the phone commands send: "listen" starts the page's own
   speech capture and answers "ok", the two queries answer an empty list, anything else "".
   It answers synchronously and never throws. */

import { desktopListen } from './capture.js';

function desktopAnswer(action) {
  if (action === 'listen') {
    desktopListen();
    return 'ok';
  }
  if (action === 'listApps' || action.startsWith('contacts:')) return '[]';
  return '';
}

export function nativeAction(action) {
  const a = String(action);
  try {
    const device = window.nativeAction;
    if (typeof device === 'function' && device !== nativeAction) {
      const answer = device(a);
      return answer == null ? '' : String(answer);
    }
    return desktopAnswer(a);
  } catch (_) {
    return '';
  }
}
