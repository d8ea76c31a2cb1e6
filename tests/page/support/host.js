// Starts and stops the real host binary for tests and benchmarks. The host listens on the fixed
// address 127.0.0.1:43871; run the suite inside scripts/in-netns.sh so that address is free.
const { spawn } = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');

const HOST = '127.0.0.1';
const PORT = 43871;
const APP = `http://${HOST}:${PORT}/`;
const ROOT = path.join(__dirname, '..', '..', '..');

function hostBinary() {
  return process.env.VEZIZOV_BIN || path.join(ROOT, 'build', 'vezizov-ai');
}

function canConnect() {
  return new Promise((resolve) => {
    const socket = net.connect(PORT, HOST);
    socket.once('connect', () => { socket.destroy(); resolve(true); });
    socket.once('error', () => resolve(false));
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Starts the host with a browser launcher that opens nothing and a configuration folder of its
// own (where it keeps the user's news sources), never the user's; resolves with the child process
// once the listener accepts connections.
async function startHost() {
  const bin = hostBinary();
  if (!fs.existsSync(bin)) throw new Error(`host binary not found at ${bin}; build it or set VEZIZOV_BIN`);
  if (await canConnect()) {
    throw new Error(`${HOST}:${PORT} is already taken; run the tests through scripts/in-netns.sh`);
  }
  const config = fs.mkdtempSync(path.join(os.tmpdir(), 'vezizov-config-'));
  const env = { ...process.env, BROWSER: '/bin/true', XDG_CONFIG_HOME: config };
  const child = spawn(bin, [], { env, stdio: 'ignore' });
  child.once('exit', () => fs.rmSync(config, { recursive: true, force: true }));
  let exited = false;
  child.once('exit', () => { exited = true; });
  for (let i = 0; i < 200; i++) {
    if (exited) throw new Error('the host exited at start-up');
    if (await canConnect()) return child;
    await sleep(25);
  }
  child.kill('SIGKILL');
  throw new Error('the host did not open its listener within 5 s');
}

async function stopHost(child) {
  if (!child || child.exitCode !== null) return;
  child.kill('SIGTERM');
  for (let i = 0; i < 100 && child.exitCode === null && child.signalCode === null; i++) await sleep(20);
  if (child.exitCode === null && child.signalCode === null) child.kill('SIGKILL');
}

module.exports = { APP, HOST, PORT, startHost, stopHost, hostBinary };
