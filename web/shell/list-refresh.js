// refreshList: draws the home list again after a change made elsewhere (a key saved, a chat
// left); focusListRow puts focus on a chat's row (or, without one, where the list is searched).
// The home folder supplies both at start-up, so the folders below it need not import it.

let drawList = () => {};
let focusRow = () => {};

export function drawListWith(draw, focus) {
  drawList = draw;
  focusRow = focus;
}

export function refreshList() {
  drawList();
}

export function focusListRow(chatId) {
  focusRow(chatId);
}
