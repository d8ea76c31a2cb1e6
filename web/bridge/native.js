// nativeAction: the page's one call into device services. A device build supplies its own; this
// is the desktop's, which answers only a few actions and "" to every other one. It answers at
// once and never throws; what takes time reports later through the window callbacks.

// The news rail's opener, given at start-up: answers whether the id named a channel it opened.
let openNews = () => false;
// The page's own speech capture, given at start-up by the call; null until then.
let startListening = null;

export function onNewsAction(open) {
  openNews = open;
}

export function onListen(start) {
  startListening = start;
}

function listen() {
  if (!startListening) return '';
  // Started, not awaited: the capture reports through onVoiceResult or its own status lines.
  Promise.resolve().then(startListening).catch(() => {});
  return 'ok';
}

function answer(action) {
  if (action === 'listen') return listen();
  if (action.startsWith('news:') && openNews(action.slice('news:'.length))) return 'ok';
  if (action === 'listApps' || action.startsWith('contacts:')) return '[]';
  return '';
}

// Whether a device build put its own nativeAction on window in place of this one: only then can
// a phone command be carried out.
export function devicePresent() {
  return typeof window.nativeAction === 'function' && window.nativeAction !== nativeAction;
}

export function nativeAction(action) {
  try {
    return answer(String(action));
  } catch {
    return '';
  }
}
