// Building blocks of the home list: one list row and featureButton.

// An <svg> that draws a sprite symbol, e.g. "i-tick".
function homeIcon(name, color) {
  const ns = 'http://www.w3.org/2000/svg';
  const svg = document.createElementNS(ns, 'svg');
  const use = document.createElementNS(ns, 'use');
  use.setAttribute('href', '#' + name);
  svg.appendChild(use);
  if (color) svg.style.color = color;
  return svg;
}

// An avatar holder filled with fixed markup (gav, contactAv, bot image).
function homeAvatarBox(markup) {
  const box = document.createElement('div');
  box.className = 'rav';
  box.innerHTML = markup;
  return box;
}

function homeBotAvatar(k, sz) {
  return '<img class="av" src="' + escapeAttr(IMG[k]) + '" width="' + sz + '" height="' + sz +
    '" alt="">';
}

// A list row: avatar, name over a second line (icon, then plain text cut by the row's width),
// and the time. `open` runs on click.
function homeRow({ avatar, name, line, icon, stamp, open }) {
  const row = document.createElement('div');
  row.className = 'row';
  row.appendChild(homeAvatarBox(avatar));
  const rt = document.createElement('div');
  rt.className = 'rt';
  const b = document.createElement('b');
  b.textContent = name;
  const ln = document.createElement('div');
  ln.className = 'ln';
  if (icon) ln.appendChild(icon);
  const span = document.createElement('span');
  span.dir = 'auto';
  span.textContent = line;
  ln.appendChild(span);
  rt.append(b, ln);
  const tm = document.createElement('div');
  tm.className = 'tm';
  tm.textContent = stamp || '';
  row.append(rt, tm);
  row.addEventListener('click', open);
  return row;
}

function featureButton(parent, label, fn) {
  const b = document.createElement('button');
  b.type = 'button';
  b.className = 'featureButton';
  b.textContent = label;
  b.addEventListener('click', fn);
  parent.appendChild(b);
  return b;
}

function homeHint(parent, text) {
  const d = document.createElement('div');
  d.className = 'hint';
  d.textContent = text;
  parent.appendChild(d);
}
