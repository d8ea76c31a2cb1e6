// Start-up of the channel page: choose the source from the address fragment, show what is
// stored, wire the three controls and ask the host at once and then once a minute.

import { publish, publishLive } from '../publish.js';
import { accept, loadStored, poll } from './poll.js';
import { render } from './render.js';
import { valid } from './rows.js';
import { sourceFor, sources } from './sources.js';
import { POLL_MS, state } from './state.js';
import { followTheme } from './theme.js';

function toggleFilter() {
  state.onlyMedia = !state.onlyMedia;
  const button = document.getElementById('filter');
  button.setAttribute('aria-pressed', String(state.onlyMedia));
  button.textContent = state.onlyMedia ? 'כל ההודעות' : 'סרטונים';
  render();
}

// The channel lives in a frame of the main page's updates screen, which closes it on this
// message; its header is the screen's only one. Opened on its own, there is nothing to go back
// to, and no back button.
function framed() {
  return window.parent !== window;
}

function goBack() {
  if (framed()) window.parent.postMessage('channel-back', location.origin);
}

function retry() {
  state.started = Date.now();
  poll();
}

function showSource() {
  document.getElementById('name').textContent = state.spec.name;
  const logo = document.getElementById('logo');
  logo.addEventListener('error', () => { logo.hidden = true; });
  logo.src = state.spec.logo;
}

function startChannel() {
  state.spec = sourceFor(location.hash);
  state.key = 'channel-4:' + state.spec.id;
  followTheme();
  document.getElementById('back').hidden = !framed();
  showSource();
  document.getElementById('filter').addEventListener('click', toggleFilter);
  document.getElementById('back').addEventListener('click', goBack);
  document.getElementById('retry').addEventListener('click', retry);
  loadStored();
  poll();
  setInterval(poll, POLL_MS);
}

// The channel's names that tests and benchmarks reach on window; the state is read live.
publish({ sources, valid, accept, render, poll });
publishLive(Object.fromEntries(Object.keys(state).map((name) => [name, () => state[name]])));

startChannel();
