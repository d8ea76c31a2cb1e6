// A host of its own, for a test that needs the host started from a configuration folder the test
// prepared: the host and a Chromium to drive it run together in a network namespace of their own,
// where the host holds the app's fixed address beside the suite's host (chromium-beside-host.sh).
// Playwright drives that Chromium over a pipe, which crosses the namespace.
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('@playwright/test');
const { CHROMIUM_ARGS, CHROMIUM_PATH } = require('./chromium');
const { HOST, PORT, hostBinary } = require('./host');

// Creating a network namespace needs the rights scripts/in-netns.sh also asks for.
function canIsolate() {
  return spawnSync('unshare', ['-n', 'true']).status === 0;
}

// Starts the pair with `config` (a folder holding a `vezizov-ai` folder, or not) as the host's
// configuration; answers { browser, close }.
async function launchBesidePrivateHost(config) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vezizov-private-'));
  const pidFile = path.join(dir, 'host.pid');
  let browser;
  try {
    browser = await chromium.launch({
      executablePath: path.join(__dirname, 'chromium-beside-host.sh'),
      args: CHROMIUM_ARGS,
      env: {
        ...process.env,
        VZ_PRIVATE_CONFIG: config,
        VZ_PRIVATE_PID: pidFile,
        VZ_HOST_BIN: hostBinary(),
        VZ_HOST_ADDRESS: HOST,
        VZ_HOST_PORT: String(PORT),
        VZ_CHROMIUM: CHROMIUM_PATH,
      },
    });
  } catch (err) {
    stopHost(pidFile);
    fs.rmSync(dir, { recursive: true, force: true });
    throw err;
  }
  const close = async () => {
    await browser.close();
    stopHost(pidFile);
    fs.rmSync(dir, { recursive: true, force: true });
  };
  return { browser, close };
}

function stopHost(pidFile) {
  let pid = 0;
  try {
    pid = Number(fs.readFileSync(pidFile, 'utf8'));
  } catch (_) {
    return;
  }
  try {
    if (pid > 0) process.kill(pid, 'SIGTERM');
  } catch (_) {
    // already gone
  }
}

module.exports = { canIsolate, launchBesidePrivateHost };
