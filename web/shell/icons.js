// spriteIcon: an <svg> that draws one symbol of the page's icon sprite, in the text colour or in
// `color` when given.

const SVG_NS = 'http://www.w3.org/2000/svg';

export function spriteIcon(id, color) {
  const svg = document.createElementNS(SVG_NS, 'svg');
  const use = document.createElementNS(SVG_NS, 'use');
  use.setAttribute('href', '#' + id);
  svg.appendChild(use);
  if (color) svg.style.color = color;
  return svg;
}
