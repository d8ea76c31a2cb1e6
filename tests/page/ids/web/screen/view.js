// The owner looks up its own elements in every form.
export function showMessages() {
  $('msgs').hidden = false;
  document.getElementById("back").hidden = false;
  document.querySelector('#chat .bar').hidden = false;
}
