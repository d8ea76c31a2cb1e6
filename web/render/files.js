/* Leaving the page with an answer's code: dlFile downloads a blob, copyText copies a text. */

// Object addresses stay valid long enough for the browser to start the download.
const DL_RELEASE_MS = 4000;

export function dlFile(blob, name) {
  const url = URL.createObjectURL(blob);
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  a.style.display = 'none';
  document.body.appendChild(a);
  a.click();
  setTimeout(() => {
    URL.revokeObjectURL(url);
    a.remove();
  }, DL_RELEASE_MS);
}

// The button reads "הועתק" once the text is on the clipboard; a refusal leaves it unchanged.
export function copyText(text, btn) {
  const done = () => { btn.textContent = 'הועתק'; };
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(text).then(done, () => {});
    return;
  }
  const ta = document.createElement('textarea');
  ta.value = text;
  ta.style.position = 'fixed';
  ta.style.opacity = '0';
  document.body.appendChild(ta);
  ta.select();
  try {
    document.execCommand('copy');
    done();
  } catch (e) {
    // The browser refused the copy: the label stays as it was.
  }
  ta.remove();
}
