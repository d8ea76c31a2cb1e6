// refreshList: draws the home list again after a change made elsewhere (a key saved, a chat
// left). The home folder supplies the drawing at start-up, so the folders below it need not
// import it.

let drawList = () => {};

export function drawListWith(draw) {
  drawList = draw;
}

export function refreshList() {
  drawList();
}
