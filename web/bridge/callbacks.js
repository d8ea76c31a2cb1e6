// The window callbacks a device side calls: onVoiceResult, confirmPickedFile and accountChanged.
// They stay in place for the page's life; the features behind them give their handlers at
// start-up, and until one has, its callback does nothing.

const handlers = {
  voiceResult: () => {},
  pickedFile: () => {},
  accountChanged: () => {},
};

// Names one of the three handlers: 'voiceResult' (the recognised text), 'pickedFile' (the picked
// file's path) or 'accountChanged' (no argument).
export function handleCallback(name, handler) {
  handlers[name] = handler;
}

export function onVoiceResult(text) {
  handlers.voiceResult(typeof text === 'string' ? text : '');
}

export function confirmPickedFile(path) {
  handlers.pickedFile(String(path));
}

export function accountChanged() {
  handlers.accountChanged();
}
