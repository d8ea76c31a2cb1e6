// Three reaches into the screen's markup, one in each form.
export function reach() {
  $('msgs').append('x');
  document.getElementById(`back`).click();
  return document.querySelector("#chat .on");
}
