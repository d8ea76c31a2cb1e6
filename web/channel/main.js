// Start-up of the channel page: choose the source from the address fragment, show what is
// stored, wire the three controls and ask the host at once and then once a minute.

function toggleFilter() {
  onlyMedia = !onlyMedia;
  const button = document.getElementById('filter');
  button.setAttribute('aria-pressed', String(onlyMedia));
  button.textContent = onlyMedia ? 'כל ההודעות' : 'סרטונים';
  render();
}

// The channel lives in a frame of the main page, whose updates back button closes it.
function goBack() {
  try {
    const back = window.parent !== window && window.parent.document.getElementById('updBack');
    if (back) back.click();
  } catch {
    // Opened on its own, or under another origin: there is nothing to go back to.
  }
}

function retry() {
  started = Date.now();
  poll();
}

function showSource() {
  document.getElementById('name').textContent = spec.name;
  const logo = document.getElementById('logo');
  logo.addEventListener('error', () => { logo.hidden = true; });
  logo.src = spec.logo;
}

function startChannel() {
  spec = sourceFor(location.hash);
  key = 'channel-4:' + spec.id;
  showSource();
  document.getElementById('filter').addEventListener('click', toggleFilter);
  document.getElementById('back').addEventListener('click', goBack);
  document.getElementById('retry').addEventListener('click', retry);
  loadStored();
  poll();
  setInterval(poll, POLL_MS);
}

// Runs once every script of the page is in place.
document.addEventListener('DOMContentLoaded', startChannel);
