// Bubbles go into #msgs through the screen's exports; an id made here, a colour and a name
// looked up at run time are not elements of a fragment.
export function bubble(list, id) {
  const b = document.createElement('div');
  b.id = 'typing';
  b.style.color = '#0b141a';
  list.append(b, $('typing'), $(id));
}
