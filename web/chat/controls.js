/* The other controls of the chat screen: back, the chat menu, clear chat, the Enter key and
   drafts; wireChat attaches their handlers. */

// Above this window width the Enter key sends; below it adds a line, as on a phone.
const ENTER_SENDS_ABOVE = 700;

function back() {
  runId++;
  running = false;
  renderList();
  show('home');
}

function clearChat() {
  if (cur === null) return;
  runId++;
  running = false;
  hist[cur] = [];
  store.set('h_' + cur, []);
  if (showsMessages()) showChat();
  setSub(idle(), false);
}

function toggleMenu(e) {
  e.stopPropagation();
  $('menu').classList.toggle('on');
}

function openKeySettings() {
  if (cur === 'community') {
    if (typeof showCommKeys === 'function') showCommKeys(true);
  } else if (isBotChat(cur)) {
    showKey();
  }
}

function openModelPicker() {
  if (typeof openModels === 'function') openModels();
}

function onComposerKey(e) {
  if (e.key !== 'Enter' || e.shiftKey || e.isComposing) return;
  if (window.innerWidth <= ENTER_SENDS_ABOVE) return;
  e.preventDefault();
  send();
}

function onComposerInput() {
  growInput();
  updBtn();
  if (cur !== null) store.set('draft_' + cur, $('inp').value);
}

function wireChat() {
  $('back').addEventListener('click', back);
  $('dots').addEventListener('click', toggleMenu);
  // Any click on the page closes the menu, an item's click after its own action.
  document.addEventListener('click', () => $('menu').classList.remove('on'));
  $('mModel').addEventListener('click', openModelPicker);
  $('mDeep').addEventListener('click', toggleDeep);
  $('mApk').addEventListener('click', toggleApk);
  $('mKey').addEventListener('click', openKeySettings);
  $('mClear').addEventListener('click', clearChat);
  $('deepBtn').addEventListener('click', toggleDeep);
  $('apkBtn').addEventListener('click', toggleApk);
  $('send').addEventListener('click', sendClick);
  $('inp').addEventListener('keydown', onComposerKey);
  $('inp').addEventListener('input', onComposerInput);
}
