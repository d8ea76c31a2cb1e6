/* Leaving the page with an answer's code or a message: dlFile downloads a blob, copyText and
   copyToClipboard copy a text. */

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

// Resolves to whether the text reached the clipboard.
export function copyToClipboard(text) {
  if (navigator.clipboard && navigator.clipboard.writeText) {
    return navigator.clipboard.writeText(text).then(() => true, () => false);
  }
  const ta = document.createElement('textarea');
  ta.value = text;
  ta.style.position = 'fixed';
  ta.style.opacity = '0';
  document.body.appendChild(ta);
  ta.select();
  let copied = false;
  try {
    copied = document.execCommand('copy');
  } catch (e) {
    // The browser refused the copy.
  }
  ta.remove();
  return Promise.resolve(copied);
}

// The button reads "הועתק" once the text is on the clipboard; a refusal leaves it unchanged.
export function copyText(text, btn) {
  copyToClipboard(text).then((copied) => {
    if (copied) btn.textContent = 'הועתק';
  });
}
