/* Rich bot answers: renderRich turns the parts of an answer into text blocks and code boxes
   with copy, preview, HTML download and (in APK mode) package download buttons. */

// A header button whose click stays inside the box (it closes no menu or picker).
function codeButton(label, action) {
  const b = chatEl('button', '', label);
  b.type = 'button';
  b.addEventListener('click', (e) => {
    e.stopPropagation();
    action(b);
  });
  return b;
}

// The text without its leading and trailing newlines (by index: a regex for the trailing run
// goes quadratic on long runs of newlines).
function trimNewlines(s) {
  let a = 0;
  let z = s.length;
  while (a < z && s.charCodeAt(a) === 10) a++;
  while (z > a && s.charCodeAt(z - 1) === 10) z--;
  return s.slice(a, z);
}

function codeBox(part, apk) {
  const html = isHtml(part.v, part.lang);
  const box = chatEl('div', 'code');
  const head = chatEl('div', 'ch');
  head.appendChild(chatEl('b', '', html ? 'HTML' : part.lang ? part.lang.toUpperCase() : 'קוד'));
  head.appendChild(codeButton('העתק', (b) => copyText(part.v, b)));
  if (html) {
    head.appendChild(codeButton('תצוגה', () => openPreview(part.v)));
    head.appendChild(codeButton('הורד HTML', () =>
      dlFile(new Blob([part.v], { type: 'text/html' }), fname(titleOf(part.v)) + '.html')));
    if (apk) head.appendChild(codeButton('הורד APK', (b) => apkClick(part.v)(b)));
  }
  const pre = chatEl('pre', '', part.v);
  pre.dir = 'ltr';
  box.dir = 'ltr';
  box.append(head, pre);
  return box;
}

function renderRich(b, m) {
  const parts = parseParts(m.text);
  for (const p of parts) {
    if (p.t === 'code') {
      b.appendChild(codeBox(p, !!m.apk));
      b.classList.add('hascode');
    } else if (p.v.trim() !== '') {
      const t = chatEl('div', '');
      fillText(t, trimNewlines(p.v));
      t.dir = 'auto';
      b.appendChild(t);
    }
  }
}
