// Plays the browser build in headless Chromium as a phone would show it: a 412 x 915 viewport at
// a device scale of 2.625, with touch. Run by `./test --web` after the build; the folder of the
// build and the native golden of the home screen come as arguments:
//   node tests/web/browser_test.js BUILD_DIR GOLDEN_PNG
// Every check prints one line; the process exits 1 when any fails.
'use strict';
const path = require('path');
const { spawn } = require('child_process');
const puppeteer = require(path.join(process.env.TARN_WEB_NODE_MODULES, 'puppeteer-core'));

const [buildDir, goldenPng] = process.argv.slice(2);
const root = path.resolve(__dirname, '../..');
const phone = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
// The native phone profile is 1080 x 2400 pixels, which this viewport matches to a pixel or two:
// PLAY's centre there (from the top left) is where a finger goes here.
const playButton = { x: 540 / phone.deviceScaleFactor, y: (2400 - 409) / phone.deviceScaleFactor };
const savedPrefs = '/home/web_user/.local/share/tarn/prefs.sqlite';
let failed = false;

function check(ok, what, detail) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${!ok && detail ? ': ' + detail : ''}`);
  if (!ok) failed = true;
}

function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(root, 'scripts/web/serve.py'), '--port', '0', buildDir]);
    server.stdout.on('data', (data) => {
      const address = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(data));
      if (address) resolve({ server, address: address[0] });
    });
    server.on('exit', (code) => reject(new Error('the server stopped with ' + code)));
  });
}

// A page of the game with its console collected: trace lines (JSON) apart from the rest.
async function openGame(browser, address, query) {
  const page = await browser.newPage();
  await page.emulate({ viewport: phone, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel) Mobile Safari/537.36' });
  const seen = { trace: [], errors: [], text: [] };
  page.on('console', (message) => {
    const text = message.text();
    if (message.type() === 'error') seen.errors.push(text);
    if (text.startsWith('{')) {
      try { seen.trace.push(JSON.parse(text)); return; } catch (notJson) {}
    }
    seen.text.push(text);
  });
  page.on('pageerror', (error) => seen.errors.push(String(error)));
  await page.goto(address + '?' + query, { waitUntil: 'load' });
  return { page, seen };
}

async function waitFor(seen, what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (test()) return true;
    await new Promise((r) => setTimeout(r, 100));
  }
  return false;
}

// The home screen is up once its music starts.
const homeShown = (seen) => seen.trace.some((e) => e.event === 'audio.bgm');
const levelStarted = (seen, level) => seen.trace.some((e) => e.event === 'stage.start' && e.level === level && e.stage === 1);

// Mean difference per channel (0-255) between the page's picture, scaled to the golden's size, and
// the golden, computed in the page itself. The bottom eighth is left out: the banner ad shows
// there in the browser, and the golden is taken before it loads.
async function compareWithGolden(page, shot, golden) {
  return page.evaluate(async (shotData, goldenData) => {
    const load = (data) => new Promise((resolve) => { const image = new Image(); image.onload = () => resolve(image); image.src = data; });
    const [a, b] = await Promise.all([load(shotData), load(goldenData)]);
    const pixels = (image) => {
      const canvas = document.createElement('canvas');
      canvas.width = b.width; canvas.height = b.height;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0, b.width, b.height);
      return context.getImageData(0, 0, b.width, b.height).data;
    };
    const pa = pixels(a), pb = pixels(b);
    const compared = Math.floor(b.height * 7 / 8) * b.width * 4;
    let sum = 0;
    for (let i = 0; i < compared; i += 4) for (let c = 0; c < 3; ++c) sum += Math.abs(pa[i + c] - pb[i + c]);
    return sum / (compared / 4 * 3);
  }, 'data:image/png;base64,' + shot.toString('base64'), 'data:image/png;base64,' + require('fs').readFileSync(golden).toString('base64'));
}

(async () => {
  const { server, address } = await serve();
  const browser = await puppeteer.launch({
    executablePath: process.env.TARN_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'],
  });
  try {
    // A first visit: the home screen, then a finger on PLAY starts level 1.
    const first = await openGame(browser, address, 'trace=/dev/stdout&seed=1');
    const home = await waitFor(first.seen, 'home', () => homeShown(first.seen), 60);
    check(home, 'the page loads the game and its home screen', first.seen.text.slice(-3).join(' | '));
    await new Promise((r) => setTimeout(r, 1500));
    const shot = await first.page.screenshot();
    if (process.env.TARN_WEB_SHOTS) require('fs').writeFileSync(path.join(process.env.TARN_WEB_SHOTS, 'home.png'), shot);
    const difference = await compareWithGolden(first.page, shot, goldenPng);
    check(difference < 6, `the home screen matches the native golden (mean difference ${difference.toFixed(2)} of 255)`);
    await first.page.touchscreen.tap(playButton.x, playButton.y);
    check(await waitFor(first.seen, 'level 1', () => levelStarted(first.seen, 1), 20), 'a touch on PLAY starts level 1',
      first.seen.trace.slice(-8).map((e) => e.event + ' ' + (e.name || e.action || e.op || '')).join(' | '));
    check(first.seen.errors.length === 0, 'no console errors', first.seen.errors.join(' | '));
    await first.page.close();

    // Autoplay wins level 1 on the saved store, which the page keeps in IndexedDB.
    const played = await openGame(browser, address, `autoplay&levels=1&seed=1&trace=/dev/stdout&prefs=${savedPrefs}`);
    const won = await waitFor(played.seen, 'win', () => played.seen.trace.some((e) => e.event === 'level.result' && e.won === true), 120);
    check(won, 'autoplay wins a level in the browser', played.seen.text.slice(-3).join(' | '));
    await waitFor(played.seen, 'end', () => played.seen.text.some((t) => t.includes('game time')), 30);
    await played.page.evaluate(() => new Promise((resolve) => FS.syncfs(false, resolve)));
    check(played.seen.errors.length === 0, 'no console errors while autoplay plays', played.seen.errors.join(' | '));

    // A reload goes on from the saved level: PLAY now starts level 2.
    played.seen.trace.length = 0;
    await played.page.goto(address + '?trace=/dev/stdout&seed=1', { waitUntil: 'load' });
    await waitFor(played.seen, 'home', () => homeShown(played.seen), 60);
    await new Promise((r) => setTimeout(r, 1500));
    await played.page.touchscreen.tap(playButton.x, playButton.y);
    check(await waitFor(played.seen, 'level 2', () => levelStarted(played.seen, 2), 20), 'after a reload PLAY goes on at level 2');
    await played.page.close();
  } finally {
    await browser.close();
    server.kill();
  }
  process.exit(failed ? 1 : 0);
})().catch((error) => {
  console.log('FAIL ' + error);
  process.exit(1);
});
