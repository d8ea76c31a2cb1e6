// preview.html, the document the answer preview's frame loads: it tells its parent it is ready,
// takes the one page the parent sends back and writes it in its own place, so the answer's HTML
// runs as a page of its own. The host serves it sandboxed by its policy (preview.policy: an
// origin of its own, scripts, forms, dialogs and pop-ups) and lets only the app frame it; the
// answer thus runs under neither the app's origin nor the app's policy. A page that is not
// framed, or a message from anyone but the parent, is ignored.
(function () {
  if (window.parent === window) return;
  function take(event) {
    if (event.source !== window.parent || typeof event.data !== 'string') return;
    window.removeEventListener('message', take);
    document.open();
    document.write(event.data);
    document.close();
  }
  window.addEventListener('message', take);
  window.parent.postMessage('preview-ready', '*');
})();
