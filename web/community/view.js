/* What the community asks of the chat screen above it, handed over at start-up by the chat:
   setSub (the subtitle, in the typing style or not), setRunning (running and the send button's
   icon) and showChat (the message list in place of the key card). */

let view = {
  setSub: () => {},
  setRunning: () => {},
  showChat: () => {},
};

export function onCommunityView(handlers) {
  view = Object.assign({}, view, handlers);
}

export function setSub(text, typing) {
  view.setSub(text, typing);
}

export function setRunning(flag) {
  view.setRunning(flag);
}

export function showChat() {
  view.showChat();
}
