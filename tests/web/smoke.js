// The web build in a real browser: Debian's Chromium, headless, in a phone-sized landscape
// viewport with a touch screen, driven by puppeteer-core. It opens the page, scrolls the players
// screen with a finger (the first tap starts the sound), presses Play, flings the jelly with the
// mouse and with a finger, checks that the distance grew, hides the page (the game pauses) and
// goes back in its history (the back gesture resumes it), plays on to the game-over panel,
// restarts (which saves), reloads the page and finds the stored record again.
// On the way it checks the page as an app: the manifest and its icons, the service worker that
// controls the second visit (and the bytes of the first and second visits on the wire), a start
// with the server gone, the Install button, the share sheet (stubbed in the page) and a mute
// that survives a reload made straight after it; last, first visits on a throttled phone
// connection, timed to the first answered tap.
// Screenshots of the menu, a finger's pull and the game-over panel are saved on the way.
//
// Last, a game played in the browser on a phone (resized during it), one at 1280 x 720 and the
// next one after its Restart are replayed by the board's native build
// (build/server/quivvle-board, or $QUIVVLE_BOARD_BINARY), which must end each at the same distance.
//
//   node tests/web/smoke.js BUILD_DIR [SCREENSHOT_DIR]
//
// puppeteer-core is found through NODE_PATH (scripts/web.sh installs it into its cache).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { execFileSync, spawn } = require('child_process');
const { start } = require('../../web/serve.js');

const buildDir = process.argv[2];
const shotDir = process.argv[3] || fs.mkdtempSync(path.join(os.tmpdir(), 'quivvle-shots-'));
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
// The board's native build, whose replay a game played in the browser must pass.
const boardBinary = process.env.QUIVVLE_BOARD_BINARY || path.join(__dirname, '../../build/server/quivvle-board');
// The page's size now (where() and the pulls go by it): a 915 x 412 phone first, a smaller
// 740 x 360 one from the last game on, where every control must still take a finger.
let viewport = { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: true };
const smallPhone = { width: 740, height: 360, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const kFingerPx = 48;
const kSmallestTextPx = 12;
const kSceneChanges = 10;
const kWholeRunMs = 10 * 60 * 1000;
const kMaxFlings = 40;
const kHops = [0.5, 0.7, 0.6, 0.85];
// The game's median work per frame allowed at 4x CPU throttling, over at least half of
// kThrottledFrames frames. The aim is a p99 of 4 ms; the check is loose, and on the median,
// because a shared test machine (software drawing, other jobs) may be far busier than a phone.
const kThrottledWorkMs = 40;
const kThrottledFrames = 200;

const consoleLines = [];
let passed = 0;

let shownPage = null;  // the page, once open: a failure leaves a picture of it

async function fail(message) {
  console.error(`browser test FAILED: ${message}`);
  if (shownPage) {
    const shot = path.join(shotDir, 'failure.png');
    try {
      await Promise.race([shownPage.screenshot({ path: shot }), sleep(5000)]);
      console.error(`what the page showed: ${shot}`);
    } catch (e) {
      // The page itself may be what failed; the message above is what counts.
    }
  }
  console.error('last lines of the page:');
  for (const line of consoleLines.slice(-25)) console.error(`  ${line}`);
  console.error(`browser: ${passed} passed, 1 failed`);
  process.exit(1);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls probe() until it returns something truthy; fails with `what` after timeoutMs.
async function waitFor(what, timeoutMs, probe) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > until) await fail(`${what} (waited ${timeoutMs / 1000} s)`);
    await sleep(100);
  }
}

// QUIVVLE_WEB_ONLY=text runs only the checks whose names hold it (each check that opens the
// game afresh stands alone), to try one check again and again.
const only = process.env.QUIVVLE_WEB_ONLY;

async function check(name, body) {
  if (only && !name.includes(only)) return;
  const started = Date.now();
  await body();
  passed++;
  console.log(`browser test: ${name} ok (${((Date.now() - started) / 1000).toFixed(1)} s)`);
}

// Where the game says an object is, in CSS pixels of the page; null when it is not there.
async function where(page, nameOrTag) {
  const answer = await page.evaluate((n) => Module.ccall('quivvle_where', 'string', ['string'], [n]), nameOrTag);
  if (!answer) return null;
  const [fx, fy] = answer.split(' ').map(Number);
  return { x: fx * viewport.width, y: fy * viewport.height };
}

const labelOf = (page, name) => page.evaluate((n) => Module.ccall('quivvle_text', 'string', ['string'], [n]), name);
const metres = (text) => parseFloat(text) || 0;

// The jelly at rest: its screen point (the camera included) still for half a second.
// A jelly riding a moving platform never stands still on the screen: after a while it is
// taken where it is, as a player presses on it there.
const kRideMs = 8000;

async function restingJelly(page) {
  let last = null;
  let still = 0;
  const since = Date.now();
  return waitFor('the jelly to come to rest', 20000, async () => {
    if (await where(page, 'GameOverPanel')) return { over: true };
    const p = await where(page, 'Player');
    if (p && last && Math.hypot(p.x - last.x, p.y - last.y) < 0.5) still++;
    else still = 0;
    last = p;
    return still >= 5 || (p && Date.now() - since > kRideMs) ? p : null;
  });
}

// Pressing on the jelly and dragging down-left launches it up and to the right. The press is
// held still for a few frames first: the game reads where the pointer is in the frame it went
// down, and a drag that starts in that same frame would move the press off the jelly.
const pullBy = (from, strength = 1) =>
  ({ x: from.x - 0.25 * strength * viewport.height, y: from.y + 0.3 * strength * viewport.height });
const kPressHoldMs = 120;

async function mouseFling(page, from) {
  const to = pullBy(from);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await sleep(kPressHoldMs);
  await page.mouse.move(to.x, to.y, { steps: 8 });
  await sleep(150);
  await page.mouse.up();
}

// A finger goes down, holds, drags to `to` in steps of about a frame, holds again and lifts;
// beforeLift runs while it is still down.
async function fingerDrag(page, from, to, beforeLift) {
  await page.touchscreen.touchStart(from.x, from.y);
  await sleep(kPressHoldMs);
  for (let i = 1; i <= 8; i++) {
    await page.touchscreen.touchMove(from.x + ((to.x - from.x) * i) / 8, from.y + ((to.y - from.y) * i) / 8);
    await sleep(16);
  }
  await sleep(150);
  if (beforeLift) await beforeLift();
  await page.touchscreen.touchEnd();
}

async function touchFling(page, from, shot, strength) {
  await fingerDrag(page, from, pullBy(from, strength), shot && (() => page.screenshot({ path: shot })));
}

// Presses a control (a finger's tap, or a mouse click) until what it leads to comes: a press
// while a screen's opening cover still lies over it goes to the cover.
async function pressUntil(page, name, arrived, what, { mouse = false } = {}) {
  for (let attempt = 1; attempt <= 3; attempt++) {
    const p = await waitFor(`the game to show ${name}`, 30000, () => where(page, name));
    if (mouse) await page.mouse.click(p.x, p.y);
    else await page.touchscreen.tap(p.x, p.y);
    const until = Date.now() + 8000;
    while (Date.now() < until) {
      if (await arrived()) return;
      await sleep(100);
    }
  }
  await fail(`${what} did not come after three presses on ${name}`);
}

// One tap on a control the moment the game has it (while the screen's cover still opens), which
// must be answered: a screen takes taps as soon as it shows.
async function tapAtOnce(page, name, arrived, what) {
  const p = await waitFor(`the game to show ${name}`, 30000, () => where(page, name));
  await page.touchscreen.tap(p.x, p.y);
  await waitFor(`${what} after one tap on ${name} as it showed`, 4000, arrived);
}

// A fling that grows the distance; a press the game did not take (the jelly was still sliding)
// is tried again from the next rest. Returns the new distance.
async function flingForward(page, fling, how) {
  const before = metres(await labelOf(page, 'DistanceLabel'));
  for (let attempt = 1; attempt <= 3; attempt++) {
    const jelly = await restingJelly(page);
    if (jelly.over) await fail(`the game ended before the ${how} fling`);
    await fling(page, jelly);
    const until = Date.now() + 6000;
    while (Date.now() < until) {
      const now = metres(await labelOf(page, 'DistanceLabel'));
      if (now > before + 0.5) return now;
      if (await where(page, 'GameOverPanel')) return now;
      await sleep(100);
    }
  }
  await fail(`the distance stayed at ${before} m through three ${how} flings`);
}

// Flings until the game-over panel shows; returns how many it took.
async function playToGameOver(page) {
  let flings = 0;
  let furthest = 0;
  for (;;) {
    const jelly = await restingJelly(page);
    if (jelly.over) return flings;
    if (++flings > kMaxFlings) await fail(`the game did not end within ${kMaxFlings} flings`);
    // Hops of changing length land in the level's pits and on its spikes sooner than long
    // throws over them; a full throw where the last hop gained nothing (a wall in the way).
    const now = metres(await labelOf(page, 'DistanceLabel'));
    await touchFling(page, jelly, null, now > furthest + 1 ? kHops[flings % kHops.length] : 1);
    furthest = Math.max(furthest, now);
  }
}

async function openGame(page, url) {
  await page.goto(url, { waitUntil: 'load', timeout: 30000 });
  await waitFor('the game to start (its "quivvle: start" line)', 60000, () =>
    consoleLines.some((l) => l.startsWith('quivvle: start scene=Main')));
  await waitFor('the menu to show its Play button', 15000, () => where(page, 'PlayButton'));
}

const storedSettings = (page) => page.evaluate(() => {
  const file = '/libsdl/Quivvle/Quivvle/settings.json';
  try {
    return { text: FS.readFile(file, { encoding: 'utf8' }), backup: !!FS.analyzePath(file + '.bak').exists };
  } catch (e) {
    return null;
  }
});

const syncs = (page) => page.evaluate(() => Module.storageSyncs);

// Bytes the server has written (headers and bodies), read at any moment.
function wireCounter(server) {
  const open = new Set();
  let closed = 0;
  server.on('connection', (socket) => {
    open.add(socket);
    socket.on('close', () => {
      closed += socket.bytesWritten;
      open.delete(socket);
    });
  });
  return () => closed + [...open].reduce((n, socket) => n + socket.bytesWritten, 0);
}

const kFirstVisitMax = 2.5e6;
const kRepeatVisitMax = 100e3;
// A phone's first visit aims to answer a tap within 3 s (the median of a few visits: one alone
// swings with the machine's load). What the wire decides is held close: the code and the content
// arrive by kArrivalMaxS, which more bytes or a lost preload would break. What follows is the
// processor's, which on a shared test machine is slower than on a phone, so the tap itself is
// held only against a hang or a lost tap; its time is printed.
const kFirstTapGoalS = 3;
const kArrivalMaxS = 2.5;
const kFirstTapMaxS = 8;
const kThrottledRuns = 3;

// A PNG's width and height from its header.
function pngSize(bytes) {
  if (bytes.length < 24 || bytes.toString('latin1', 1, 4) !== 'PNG') return null;
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

// Every control the game draws now at least a finger wide and high, every label at least
// kSmallestTextPx; prints the sizes (CSS px) as the game reports them.
async function expectFingerSized(page, screenName) {
  const lines = (await page.evaluate(() => Module.ccall('quivvle_drawn', 'string', [], []))).split('\n').filter(Boolean);
  const sizes = [];
  const small = [];
  let smallestText = Infinity;
  for (const line of lines) {
    const parts = line.split(' ');
    if (parts[0] === 'control') {
      const name = parts.slice(1, -4).join(' ');
      const [, , w, h] = parts.slice(-4).map(Number);
      const size = `${name} ${Math.round(w * viewport.width)}x${Math.round(h * viewport.height)}`;
      sizes.push(size);
      if (w * viewport.width < kFingerPx - 0.5 || h * viewport.height < kFingerPx - 0.5) small.push(size);
    } else {
      const px = Number(parts[parts.length - 1]) * viewport.height;
      smallestText = Math.min(smallestText, px);
      if (px < kSmallestTextPx - 0.05) small.push(`the label ${parts.slice(1, -1).join(' ')} at ${px.toFixed(1)} px`);
    }
  }
  console.log(`browser test: ${screenName} at ${viewport.width}x${viewport.height}: ${sizes.join(', ')}; smallest text ${smallestText.toFixed(1)} px`);
  if (!sizes.length) await fail(`the game reports no controls on ${screenName}`);
  if (small.length) await fail(`too small for a finger on ${screenName}: ${small.join(', ')}`);
}

// The screens off the menu at the phone's size, each measured against a finger: the players
// screen, the three jelly lab scenes and the board; back on the menu at the end.
async function phoneScreensTakeAFinger(page) {
  await pressUntil(page, 'PlayersButton', () => labelOf(page, 'PlayerName'), 'the players screen');
  await sleep(1500);  // the cover open, the camera on its player
  await page.screenshot({ path: path.join(shotDir, 'players.png') });
  await expectFingerSized(page, 'the players screen');
  await pressUntil(page, 'BackButton', () => where(page, 'PlayButton'), 'the menu');
  await pressUntil(page, 'DemosButton', () => where(page, 'PushButton'), 'the jelly lab');
  for (const [button, mark, shot] of [['PushButton', 'Hint', 'lab-push'], ['LookButton', 'colorSlider', 'lab-look'],
                                      ['FlingButton', 'ForceSlider', 'lab-fling']]) {
    if (button !== 'PushButton') await pressUntil(page, button, () => where(page, mark), `the jelly lab's ${shot}`);
    await sleep(500);
    await page.screenshot({ path: path.join(shotDir, `${shot}.png`) });
    await expectFingerSized(page, `the jelly lab (${button})`);
  }
  await pressUntil(page, 'MenuButton', () => where(page, 'PlayButton'), 'the menu');
  await pressUntil(page, 'LeaderboardButton', () => where(page, 'Close'), 'the board');
  await sleep(300);
  await page.screenshot({ path: path.join(shotDir, 'board.png') });
  await expectFingerSized(page, 'the board');
  await pressUntil(page, 'Close', async () => !(await where(page, 'Close')), 'the board closed');
}

// On the game-over panel: the bonus video's close button takes a finger; closed early, the
// video leaves the panel as it was.
async function bonusVideoTakesAFinger(page) {
  // Under 10 m there is no bonus to watch a video for.
  const reached = metres(await labelOf(page, 'DistanceLine'));
  if (reached < 10) {
    console.log(`browser test: no bonus video to measure after ${reached} m`);
    return;
  }
  await pressUntil(page, 'BonusButton', () => where(page, 'Countdown'), 'the bonus video');
  await sleep(300);
  await page.screenshot({ path: path.join(shotDir, 'video.png') });
  await expectFingerSized(page, 'the bonus video');
  await pressUntil(page, 'Close', async () => !(await where(page, 'Countdown')), 'the bonus video closed');
  await waitFor('the game-over panel after the video', 5000, () => where(page, 'RestartButton'));
}

async function setViewport(page, size) {
  viewport = size;
  await page.setViewport(size);
}

const heapInUse = (page) => page.evaluate(() => Module.ccall('quivvle_heap_in_use', 'number', [], []));

const workerControls = (page) => page.evaluate(() => !!navigator.serviceWorker.controller);

// The game's notice line (the pill at the top), "" when none shows.
const noticeText = (page) => labelOf(page, 'Notice');

// A first visit in a fresh profile (nothing cached, no worker) on a phone's connection, 9 Mbit/s
// with 150 ms added to every request: when the code and the content had arrived, when the menu
// showed, and when a tap on the gear was first answered (seconds from the start).
async function throttledFirstTap(browser, url) {
  const context = await browser.createBrowserContext();
  const fresh = await context.newPage();
  await fresh.setViewport(viewport);
  const network = await fresh.createCDPSession();
  await network.send('Network.enable');
  await network.send('Network.emulateNetworkConditions',
                     { offline: false, latency: 150, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 });
  const started = Date.now();
  const seconds = () => Number(((Date.now() - started) / 1000).toFixed(2));
  await fresh.goto(url, { waitUntil: 'load', timeout: 60000 });
  // The game can be asked where its controls are once it runs.
  await waitFor('the game to start on the throttled connection', 60000, () => fresh.evaluate(() => !!(window.Module && Module.calledRun)));
  const button = await waitFor('the menu on the throttled connection', 30000, () => where(fresh, 'SettingsGear'));
  const menu = seconds();
  // The gear, tapped as an impatient player would (again every half second) until the settings
  // card answers: a light screen, so the figure is the wait for the game, not for a screen's load.
  let answered = false;
  while (!answered) {
    if (Date.now() - started > 60000) await fail('no tap was answered within a minute on the throttled connection');
    await fresh.touchscreen.tap(button.x, button.y);
    const until = Date.now() + 500;
    while (!answered && Date.now() < until) {
      answered = !!(await where(fresh, 'MusicToggle'));
      if (!answered) await sleep(50);
    }
  }
  const tap = seconds();
  // The page's own clock starts with its request, a moment after ours.
  const { origin, arrived } = await fresh.evaluate(() => ({
    origin: performance.timeOrigin,
    arrived: Object.fromEntries(performance.getEntriesByType('resource')
      .filter((e) => /quivvle\.(wasm|data)$/.test(e.name)).map((e) => [e.name.split('.').pop(), e.responseEnd])),
  }));
  const at = (ms) => (ms === undefined ? NaN : Number(((origin + ms - started) / 1000).toFixed(2)));
  await context.close();
  return { wasm: at(arrived.wasm), data: at(arrived.data), menu, tap };
}

// A board of the native build on a free port of 127.0.0.1, its data in a temporary folder;
// resolves once it listens: { url, stop }.
function startBoard() {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'quivvle-board-'));
  const board = spawn(boardBinary, ['--port', '0', '--data-dir', data, '--content', path.join(__dirname, '../../content')],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const stop = () => {
    board.kill();
    fs.rmSync(data, { recursive: true, force: true });
  };
  // A failure ends the test at once (process.exit): the board goes with it, not left listening.
  process.on('exit', () => board.kill());
  return new Promise((resolve, reject) => {
    let said = '';
    board.stdout.on('data', (chunk) => {
      said += chunk;
      const m = / listening on (http:\/\/127\.0\.0\.1:[0-9]+)/.exec(said);
      if (m) resolve({ url: m[1], stop });
    });
    board.on('exit', (code) => reject(new Error(`the board (${boardBinary}) ended with ${code}: ${said.trim()}`)));
  });
}

async function boardTop(boardUrl) {
  const res = await fetch(`${boardUrl}/api/top?n=10`);
  return res.ok ? (await res.json()).entries : [];
}

// Full throws carry the jelly over the two spike pits every level starts with (at 9 and 18 m;
// they land at 13.6 and 26.4 m whatever the frame times, on a phone too, whose full pull is the
// desktop's launch) into the pieces drawn from the seed (from 22.5 m). Shorter throws land in
// a pit sooner or later: 0.8 of full in the first, half throws often in the second. A game that
// ends before 25 m is played again as the first game of a page opened afresh on the next seed.
// Returns the game's run as the leaderboard would get it. `opened(url)` opens a later game's
// page to its game (at the test's size), `thrown(n)` runs after a game's n-th throw.
const openedAtThisSize = async (page, pageUrl) => {
  consoleLines.length = 0;
  await openGame(page, pageUrl);
  await pressUntil(page, 'PlayButton', () => where(page, 'Player'), 'the game');
};

async function playUntilTheBoardsPieces(page, url, { opened = (u) => openedAtThisSize(page, u), thrown = async () => {} } = {}) {
  let flings = 0;
  let game = 1;
  for (;; game++) {
    let furthest = -1;
    for (let thrownNow = 1; ; thrownNow++) {
      const jelly = await restingJelly(page);
      if (jelly.over) break;
      if (++flings > 2 * kMaxFlings) await fail(`the games did not end within ${2 * kMaxFlings} flings`);
      furthest = Math.max(furthest, metres(await labelOf(page, 'DistanceLabel')));
      await touchFling(page, jelly, null, 1);
      await thrown(thrownNow);
    }
    console.log(`browser test: game ${game} at ${viewport.width}x${viewport.height} ended at ${furthest} m after ${flings} flings`);
    if (furthest >= 25) break;
    if (game === 4) await fail('four games in a row ended before 25 m');
    await opened(url.replace('seed=1', `seed=${game + 1}`));
  }
  const run = JSON.parse(await page.evaluate(() => Module.ccall('quivvle_game_run', 'string', [], [])));
  if (run.distance === null) await fail('the game over stored no distance');
  return Object.assign(run, { flings, games: game });
}

// The board replays runs natively: the browser's game must come out the same to the bit, at
// the browser's own uneven frame times and on the screens it was played on.
async function expectTheBoardsReplay(run) {
  const replayed = JSON.parse(execFileSync(boardBinary,
    ['--replay', '--seed', String(run.seed), '--seconds', '600', '--content', path.join(__dirname, '../../content')],
    { input: run.script }).toString());
  const count = (pattern) => (run.script.match(pattern) || []).length;
  console.log(`browser test: a ${run.flings}-fling game of ${count(/\n/g)} script lines (${count(/ dt /g)} frame-time ` +
              `changes, ${count(/ screen /g)} screens) to ${run.distance} m in the browser, ${replayed.distance} m replayed`);
  if (replayed.kind !== 'gameOver' || Math.fround(replayed.distance) !== Math.fround(run.distance)) {
    const kept = `browser-run-${viewport.width}x${viewport.height}.json`;
    fs.writeFileSync(path.join(shotDir, kept), JSON.stringify(run));
    await fail(`the board's replay of the browser's game (seed ${run.seed}, kept in ${kept}) ended ` +
               `${replayed.kind === 'gameOver' ? 'at ' + replayed.distance + ' m' : 'without a game over ' + replayed.why}, ` +
               `not at ${run.distance} m`);
  }
}

// The furthest game, the last, is the record the board ranks first (at the game's score:
// hundredths of a metre, as the game rounds them).
async function expectTheBoardsRank(run, boardUrl) {
  const score = Math.trunc(Math.fround(Math.fround(Math.max(run.distance, 0)) * 100));
  const ranked = await waitFor('the board to rank the browser game\'s record', 60000, async () => {
    const refused = consoleLines.find((l) => /\[leaderboard\].*refused|\[board\] record sent: (?!ranked)/.test(l));
    if (refused) await fail(`the board did not rank the browser's record: ${refused}`);
    const top = await boardTop(boardUrl);
    return top.length && top[0].distance === score ? top : null;
  });
  console.log(`browser test: the board ranked the browser's record first at ${ranked[0].distance / 100} m`);
}

async function main() {
  if (!buildDir || !fs.existsSync(path.join(buildDir, 'quivvle.wasm'))) await fail(`no web build in ${buildDir} (run scripts/web.sh)`);
  if (!fs.existsSync(boardBinary)) await fail(`no board build at ${boardBinary} (build the native game first)`);
  setTimeout(() => fail(`the whole run took longer than ${kWholeRunMs / 60000} minutes`), kWholeRunMs).unref();
  fs.mkdirSync(shotDir, { recursive: true });
  let server = await start(buildDir, 0);
  const port = server.address().port;
  let wireBytes = wireCounter(server);
  let nextBuild = null;
  const url = `http://127.0.0.1:${port}/?seed=1`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quivvle-browser-'));
  let browser;
  try {
    browser = await puppeteer.launch({
      executablePath: chromium,
      headless: true,
      userDataDir: profile,
      protocolTimeout: 60000,
      args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
             '--disable-background-timer-throttling', '--disable-renderer-backgrounding'],
    });
  } catch (e) {
    await fail(`Chromium (${chromium}) did not start: ${e.message}`);
  }
  const page = await browser.newPage();
  shownPage = page;
  page.on('console', (m) => consoleLines.push(m.text()));
  page.on('pageerror', (e) => fail(`the page threw: ${e.message}`));
  await page.setViewport(viewport);

  await check('the menu loads', async () => {
    await openGame(page, url);
    const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    const want = [Math.floor(viewport.width * viewport.deviceScaleFactor), Math.floor(viewport.height * viewport.deviceScaleFactor)];
    if (size[0] !== want[0] || size[1] !== want[1]) await fail(`the canvas is ${size.join('x')} pixels, not ${want.join('x')}`);
    // The whole screen and the landscape lock, stubbed to see what the first tap asks for.
    await page.evaluate(() => {
      window.screenAsked = [];
      document.documentElement.requestFullscreen = () => { window.screenAsked.push('fullscreen'); return Promise.resolve(); };
      Object.defineProperty(screen, 'orientation', { configurable: true, value: {
        lock: (how) => { window.screenAsked.push(`lock ${how}`); return Promise.resolve(); } } });
    });
    await sleep(500);
  });

  await check('a service worker takes the first visit, which stays light on the wire', async () => {
    await waitFor('the service worker to control the page', 30000, () => workerControls(page));
    const bytes = wireBytes();
    console.log(`browser test: first visit ${bytes} bytes on the wire`);
    if (bytes > kFirstVisitMax) await fail(`the first visit took ${bytes} bytes, more than ${kFirstVisitMax}`);
  });

  await check('the players screen scrolls under a finger', async () => {
    await pressUntil(page, 'PlayersButton', () => labelOf(page, 'PlayerName'), 'the players screen');
    // Browsers hold sound back until the first tap or key; the game's sound starts with it.
    await waitFor('the sound to start with the first tap', 5000, () => page.evaluate(() =>
      !!(Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === 'running')));
    const first = await labelOf(page, 'PlayerName');
    // A drag while the screen's opening cover still lies over it goes to the cover: drag again.
    let moved = false;
    for (let attempt = 1; attempt <= 3 && !moved; attempt++) {
      await sleep(1000);
      const y = 0.6 * viewport.height;
      await fingerDrag(page, { x: 0.75 * viewport.width, y }, { x: 0.35 * viewport.width, y });
      const until = Date.now() + 4000;
      while (!moved && Date.now() < until) {
        const now = await labelOf(page, 'PlayerName');
        moved = !!now && now !== first;
        await sleep(100);
      }
    }
    if (!moved) await fail(`the players screen still shows ${first} after three drags of a finger`);
    const asked = await page.evaluate(() => window.screenAsked.join(', '));
    if (asked !== 'fullscreen, lock landscape') await fail(`the first taps asked for "${asked}", not the whole screen held sideways once`);
    await pressUntil(page, 'BackButton', () => where(page, 'PlayButton'), 'the menu');
  });

  await check('the manifest and its icons make an installable app', async () => {
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      return link ? (await fetch(link.href)).json() : null;
    });
    if (!manifest) await fail('the page links no manifest');
    const want = { name: 'Quivvle', short_name: 'Quivvle', orientation: 'landscape', start_url: './' };
    for (const [key, value] of Object.entries(want))
      if (manifest[key] !== value) await fail(`the manifest's ${key} is ${JSON.stringify(manifest[key])}, not ${value}`);
    if (!['fullscreen', 'standalone'].includes(manifest.display)) await fail(`the manifest's display is ${manifest.display}`);
    for (const key of ['theme_color', 'background_color'])
      if (!/^#[0-9a-f]{6}$/i.test(manifest[key] || '')) await fail(`the manifest's ${key} is ${manifest[key]}`);
    const found = new Set();
    for (const icon of manifest.icons || []) {
      const bytes = Buffer.from(await page.evaluate(async (src) => Array.from(new Uint8Array(await (await fetch(src)).arrayBuffer())), icon.src));
      const size = pngSize(bytes);
      if (!size || `${size[0]}x${size[1]}` !== icon.sizes) await fail(`the icon ${icon.src} is ${size && size.join('x')}, not ${icon.sizes}`);
      for (const purpose of (icon.purpose || 'any').split(' ')) found.add(`${purpose} ${icon.sizes}`);
    }
    for (const need of ['any 192x192', 'any 512x512', 'maskable 512x512'])
      if (!found.has(need)) await fail(`the manifest has no ${need} icon (it has ${[...found].join(', ')})`);
  });

  await check('the Install button shows on the menu where the browser offers it', async () => {
    const shown = () => page.evaluate(() => { const b = document.getElementById('install'); return !!b && !b.hidden; });
    // Chromium offers it by itself once the manifest and the worker make the page installable.
    await waitFor('the browser to offer installing the page (the Install button)', 30000, shown);
    // Its own question would wait for an answer no one gives here: a stand-in offer takes its place.
    await page.evaluate(() => {
      const offer = new Event('beforeinstallprompt', { cancelable: true });
      offer.prompt = () => { window.installAsked = (window.installAsked || 0) + 1; return Promise.resolve(); };
      offer.userChoice = Promise.resolve({ outcome: 'accepted' });
      window.dispatchEvent(offer);
    });
    await waitFor('the Install button over the menu', 3000, shown);
    await pressUntil(page, 'SettingsGear', async () => !(await where(page, 'PlayButton')), 'the settings card');
    await waitFor('the Install button to hide under the settings card', 3000, async () => !(await shown()));
    await pressUntil(page, 'SettingsGear', () => where(page, 'PlayButton'), 'the menu');
    await waitFor('the Install button back on the menu', 3000, shown);
    const box = await page.evaluate(() => { const r = document.getElementById('install').getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; });
    await page.touchscreen.tap(box.x, box.y);
    await waitFor('the browser\'s install question', 3000, () => page.evaluate(() => window.installAsked === 1));
    if (await shown()) await fail('the Install button stays after its offer was used');
  });

  await check('the share button opens the share sheet, else copies', async () => {
    // The sheet and the clipboard stubbed in the page, as each kind of browser offers them.
    const cases = [
      { name: 'a sheet that takes files', share: true, files: true, want: (r) => r.shared && r.shared.files.length === 1 &&
        r.shared.files[0].type === 'image/png' && r.shared.files[0].png && /Quivvle/.test(r.shared.text) },
      { name: 'a sheet for text only', share: true, files: false, want: (r) => r.shared && r.shared.files.length === 0 &&
        r.shared.url === `http://127.0.0.1:${port}/` && /Quivvle/.test(r.shared.text) },
      { name: 'no sheet', share: false, files: false, want: (r) => !r.shared && r.copied === `Check out Quivvle http://127.0.0.1:${port}/` },
    ];
    for (const c of cases) {
      await page.evaluate((share, files) => {
        window.shareResult = {};
        const define = (name, value) => Object.defineProperty(navigator, name, { configurable: true, value });
        define('share', share ? async (data) => {
          const list = [];
          for (const f of data.files || []) {
            const head = new Uint8Array(await f.slice(0, 8).arrayBuffer());
            list.push({ name: f.name, type: f.type, png: head[1] === 0x50 && head[2] === 0x4e && head[3] === 0x47 && f.size > 1000 });
          }
          window.shareResult.shared = { text: data.text, url: data.url, files: list };
        } : undefined);
        define('canShare', share ? (data) => !data.files || files : undefined);
        define('clipboard', { writeText: async (text) => { window.shareResult.copied = text; } });
      }, c.share, c.files);
      await pressUntil(page, 'ShareButton', () => page.evaluate(() => window.shareResult.shared || window.shareResult.copied),
                       `the share (${c.name})`);
      const result = await page.evaluate(() => window.shareResult);
      if (!c.want(result)) await fail(`${c.name}: the share went ${JSON.stringify(result)}`);
      if (!c.share) await waitFor('the "Copied" notice', 3000, async () => (await noticeText(page)) === 'Copied');
    }
  });

  await check('a reload straight after a mute keeps it, from the service worker\'s cache', async () => {
    await pressUntil(page, 'SettingsGear', () => where(page, 'MusicToggle'), 'the settings card');
    const before = await syncs(page);
    await pressUntil(page, 'MusicToggle', async () => (await syncs(page)) > before, 'the mute stored in the browser');
    const bytesBefore = wireBytes();
    consoleLines.length = 0;
    await openGame(page, url);
    // The page asks whether the build changed once the game runs: that question counts too.
    await sleep(1500);
    const bytes = wireBytes() - bytesBefore;
    console.log(`browser test: second visit ${bytes} bytes on the wire`);
    if (!(await workerControls(page))) await fail('no service worker controls the second visit');
    if (bytes > kRepeatVisitMax) await fail(`the second visit took ${bytes} bytes, more than ${kRepeatVisitMax}`);
    const stored = await storedSettings(page);
    if (!stored || !/"Music_isMute"\s*:\s*\{\s*"int"\s*:\s*1/.test(stored.text)) await fail(`the mute is not stored after the reload: ${stored && stored.text}`);
    await pressUntil(page, 'SettingsGear', () => where(page, 'MusicToggle'), 'the settings card');
    // Music back on, as the rest of the run expects.
    const again = await syncs(page);
    await pressUntil(page, 'MusicToggle', async () => (await syncs(page)) > again, 'the music back on');
    await pressUntil(page, 'SettingsGear', () => where(page, 'PlayButton'), 'the menu');
  });

  await check('the game starts with the server gone', async () => {
    await new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    });
    consoleLines.length = 0;
    await openGame(page, url);
    server = await start(buildDir, port);
    wireBytes = wireCounter(server);
  });

  await check('a new build replaces the old cache on the next visit', async () => {
    const cachesNow = () => page.evaluate(() => caches.keys());
    const old = await cachesNow();
    if (old.length !== 1) await fail(`the page keeps ${old.length} caches (${old.join(', ')}), not one`);
    // The same files under another build's worker: what a new build looks like to the page.
    const next = fs.mkdtempSync(path.join(os.tmpdir(), 'quivvle-next-build-'));
    nextBuild = next;
    for (const name of fs.readdirSync(buildDir))
      if (/\.(html|js|wasm|data|webmanifest|br|gz)$/.test(name) && !name.startsWith('sw.js'))
        fs.copyFileSync(path.join(buildDir, name), path.join(next, name));
    fs.cpSync(path.join(buildDir, 'icons'), path.join(next, 'icons'), { recursive: true });
    const worker = fs.readFileSync(path.join(buildDir, 'sw.js'), 'utf8');
    fs.writeFileSync(path.join(next, 'sw.js'), worker.replace(/"version":"[0-9a-f]+"/, '"version":"next"'));
    await new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    });
    server = await start(next, port);
    wireBytes = wireCounter(server);
    consoleLines.length = 0;
    await openGame(page, url);
    await waitFor('the new build\'s cache to replace the old one', 30000, async () => {
      const names = await cachesNow();
      return names.length === 1 && names[0] === 'quivvle-next';
    });
  });

  await check('a tap is answered as soon as a screen shows', async () => {
    await tapAtOnce(page, 'PlayersButton', () => labelOf(page, 'PlayerName'), 'the players screen');
    await tapAtOnce(page, 'BackButton', () => where(page, 'PlayButton'), 'the menu');
    await tapAtOnce(page, 'PlayersButton', () => labelOf(page, 'PlayerName'), 'the players screen');
    await tapAtOnce(page, 'BackButton', () => where(page, 'PlayButton'), 'the menu');
  });

  await check('the game heap settles over ten screen changes', async () => {
    const heap = [await heapInUse(page)];
    const heapSize = () => page.evaluate(() => Module.HEAPU8.length);
    const sizeBefore = await heapSize();
    for (let change = 1; change <= kSceneChanges; change++) {
      if (change % 2) await pressUntil(page, 'PlayersButton', () => labelOf(page, 'PlayerName'), 'the players screen');
      else await pressUntil(page, 'BackButton', () => where(page, 'PlayButton'), 'the menu');
      await sleep(1200);  // the cover open and the old scene gone
      heap.push(await heapInUse(page));
    }
    const mib = heap.map((b) => (b / 1048576).toFixed(1));
    console.log(`browser test: game heap in use (MiB) from the menu over ${kSceneChanges} changes: ${mib.join(' ')}; ` +
                `heap size ${(sizeBefore / 1048576).toFixed(0)} -> ${((await heapSize()) / 1048576).toFixed(0)} MiB`);
    // The same two screens again and again: from the fifth change on, nothing may pile up.
    const settled = heap[5];
    const last = Math.max(...heap.slice(6));
    if (last > settled + 1048576) await fail(`the heap went on growing after the fifth change: ${mib.join(' ')} MiB`);
  });

  await check('Play and a mouse fling', async () => {
    await pressUntil(page, 'PlayButton', () => where(page, 'Player'), 'the game', { mouse: true });
    await flingForward(page, mouseFling, 'mouse');
  });

  await check('a touch fling', async () => {
    await flingForward(page, (p, jelly) => touchFling(p, jelly, path.join(shotDir, 'touch-fling.png')), 'touch');
  });

  await check('a hidden page pauses, the back gesture resumes', async () => {
    await restingJelly(page);
    // What a phone's browser does when the player switches away: the page reports itself hidden.
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await waitFor('the pause panel after the page was hidden', 5000, () => where(page, 'PausePanel'));
    await setHidden(false);
    await page.evaluate(() => history.back());
    await waitFor('the game to resume after the back gesture', 5000, async () => !(await where(page, 'PausePanel')));
    // Held upright the page shows its turn card over the game, which pauses as for a hidden page.
    const landscape = viewport;
    await setViewport(page, { ...landscape, width: landscape.height, height: landscape.width, isLandscape: false });
    await waitFor('the pause panel after the phone was turned upright', 5000, () => where(page, 'PausePanel'));
    await setViewport(page, landscape);
    await page.evaluate(() => history.back());
    await waitFor('the game to resume after turning back', 5000, async () => !(await where(page, 'PausePanel')));
  });

  await check('frame time', async () => {
    const frames = await page.evaluate(() => new Promise((resolve) => {
      const times = [];
      const tick = (t) => {
        times.push(t);
        if (times.length < 121) requestAnimationFrame(tick);
        else resolve(times);
      };
      requestAnimationFrame(tick);
    }));
    const gaps = frames.slice(1).map((t, i) => t - frames[i]).sort((a, b) => a - b);
    const mean = gaps.reduce((a, b) => a + b, 0) / gaps.length;
    console.log(`browser test: frame time mean ${mean.toFixed(1)} ms, median ${gaps[gaps.length >> 1].toFixed(1)} ms, ` +
                `95th percentile ${gaps[Math.floor(gaps.length * 0.95)].toFixed(1)} ms over ${gaps.length} frames`);
  });

  await check('game work per frame on a 4x slower processor', async () => {
    // The game's own time in each frame (it reports it to the page), through a short hop and the
    // landing, with Chromium running the page's thread four times slower.
    const cpu = await page.createCDPSession();
    await page.evaluate(() => {
      window.frameWork = [];
      Module.onFrameWork = (ms) => window.frameWork.push(ms);
    });
    await cpu.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    try {
      const jelly = await restingJelly(page);
      if (!jelly.over) await touchFling(page, jelly, null, 0.5);
      // The hop, the landing and the rest after it, over enough frames for a p99.
      const until = Date.now() + 20000;
      while (Date.now() < until && (await page.evaluate(() => window.frameWork.length)) < kThrottledFrames) await sleep(250);
    } finally {
      await cpu.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    }
    const work = await page.evaluate(() => {
      delete Module.onFrameWork;
      return window.frameWork;
    });
    await cpu.detach();
    if (work.length < kThrottledFrames / 2) await fail(`only ${work.length} frames reported their work in the throttled run`);
    work.sort((a, b) => a - b);
    const at = (q) => work[Math.min(work.length - 1, Math.floor(q * work.length))];
    console.log(`browser test: game work per frame at 4x CPU throttling: median ${at(0.5).toFixed(2)} ms, ` +
                `p99 ${at(0.99).toFixed(2)} ms, max ${work[work.length - 1].toFixed(2)} ms over ${work.length} frames`);
    if (at(0.5) > kThrottledWorkMs) await fail(`the game's median work per frame at 4x throttling is ${at(0.5).toFixed(2)} ms`);
  });

  let record = 0;
  await check('game over and a saved record', async () => {
    // The last game on the smaller phone, to measure its game-over panel.
    await setViewport(page, smallPhone);
    const flings = await playToGameOver(page);
    console.log(`browser test: the game ended after ${flings} more flings`);
    await sleep(1500);
    await page.screenshot({ path: path.join(shotDir, 'gameover.png') });
    await expectFingerSized(page, 'the game-over panel');
    await bonusVideoTakesAFinger(page);
    const before = await syncs(page);
    await pressUntil(page, 'RestartButton', async () => (await syncs(page)) > before,
                     'the settings saved to the browser storage by the restart');
    const stored = await storedSettings(page);
    const m = stored && /"maxDistance"\s*:\s*\{\s*"float"\s*:\s*([0-9.]+)/.exec(stored.text);
    if (!m) await fail(`no record in the stored settings: ${stored && stored.text}`);
    record = Number(m[1]);
    if (!stored.backup) await fail('the save kept no backup of the previous settings');
  });

  await check('the record survives a reload', async () => {
    consoleLines.length = 0;
    await openGame(page, url);
    const stored = await storedSettings(page);
    const m = stored && /"maxDistance"\s*:\s*\{\s*"float"\s*:\s*([0-9.]+)/.exec(stored.text);
    if (!m || Number(m[1]) !== record) await fail(`after the reload the stored record is ${m ? m[1] : 'gone'}, not ${record}`);
  });

  await check('the menu and the settings card take a finger at 740 x 360', async () => {
    await sleep(1000);
    await page.screenshot({ path: path.join(shotDir, 'menu.png') });
    await expectFingerSized(page, 'the menu');
    await pressUntil(page, 'SettingsGear', () => where(page, 'MusicToggle'), 'the settings card');
    await sleep(800);  // the card grown to its size
    await page.screenshot({ path: path.join(shotDir, 'settings.png') });
    await expectFingerSized(page, 'the settings card');
    await pressUntil(page, 'SettingsGear', () => where(page, 'PlayButton'), 'the menu');
  });

  await check('the players screen, the jelly lab and the board take a finger at 740 x 360', () => phoneScreensTakeAFinger(page));

  await check('a game played on a 740 x 360 phone at pixel ratio 2 verifies on the board', async () => {
    // The phone's own framing (its closer camera, a finger's reach and pull), and the page
    // resized under the game: it opens with the browser's bar showing, 20 points shorter, and
    // the bar goes after the second throw. The board replays the game on both screens.
    const phone = { width: 740, height: 360, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true };
    const withBar = { ...phone, height: 340 };
    const opened = async (pageUrl) => {
      await setViewport(page, withBar);
      consoleLines.length = 0;
      await openGame(page, pageUrl);
      await pressUntil(page, 'PlayButton', () => where(page, 'Player'), 'the game');
    };
    await opened(url);
    const run = await playUntilTheBoardsPieces(page, url, {
      opened, thrown: async (flings) => { if (flings === 2) await setViewport(page, phone); },
    });
    const said = run.script.split('\n').filter((line) => line.includes(' screen ')).map((line) => line.split(' ').slice(1).join(' '));
    if (said.join(', ') !== 'screen 1480 680 2, screen 1480 720 2')
      await fail(`the phone's game says the screens ${said.join(', ') || 'none'}, not 1480 x 680 and then 1480 x 720 at 2`);
    await expectTheBoardsReplay(run);
  });

  await check('a game played in the browser, and the next one after a Restart, verify on the board', async () => {
    // At 1280 x 720 and one pixel a point, a desktop's browser, on a page opened afresh at this
    // size. It is served with a board behind it (web/serve.js --board), a real one: the game's
    // record goes there as a player's would. The game after a Restart on the same page runs on
    // from what the first left behind (its clock, its physics world), while the board replays it
    // alone in a fresh process: it must come out the same to the bit too. A later game that
    // ends short is restarted again, not played on a fresh page.
    await setViewport(page, { width: 1280, height: 720, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true });
    const board = await startBoard();
    const boardPage = await start(buildDir, 0, { board: board.url });
    const gameUrl = `http://127.0.0.1:${boardPage.address().port}/?seed=1`;
    const restart = () => pressUntil(page, 'RestartButton',
      async () => !(await where(page, 'GameOverPanel')) && !!(await where(page, 'Player')), 'the next game');
    try {
      await openedAtThisSize(page, gameUrl);
      const first = await playUntilTheBoardsPieces(page, gameUrl);
      await expectTheBoardsReplay(first);
      await restart();
      const later = await playUntilTheBoardsPieces(page, gameUrl, { opened: restart });
      if (later.seed === first.seed) await fail(`the game after the Restart kept the first game's seed ${first.seed}`);
      await expectTheBoardsReplay(later);
      // The board keeps a player's best: the further of the two games is the record it ranks.
      await expectTheBoardsRank(later.distance > first.distance ? later : first, board.url);
    } finally {
      boardPage.close();
      board.stop();
    }
  });

  await check('a first visit on a throttled phone connection answers the first tap in time', async () => {
    // The game on the first page would draw on in the background, taking the processor the
    // fresh visits are timed on.
    await page.goto('about:blank');
    // Timed on the phone, whatever the checks before last measured on.
    await setViewport(page, smallPhone);
    const runs = [];
    for (let run = 1; run <= kThrottledRuns; run++) runs.push(await throttledFirstTap(browser, url));
    const taps = runs.map((r) => r.tap).sort((a, b) => a - b);
    const median = taps[taps.length >> 1];
    console.log(`browser test: throttled first visits (${kThrottledRuns}): ` +
                runs.map((r) => `code ${r.wasm} s, content ${r.data} s, menu ${r.menu} s, tap ${r.tap} s`).join('; ') +
                `; median first tap ${median} s (aim ${kFirstTapGoalS} s)`);
    const arrivals = runs.map((r) => Math.max(r.wasm, r.data)).sort((a, b) => a - b);
    const arrived = arrivals[arrivals.length >> 1];
    if (!(arrived <= kArrivalMaxS)) await fail(`the code and content arrived after ${arrived} s (median), more than ${kArrivalMaxS} s`);
    if (median > kFirstTapMaxS) await fail(`the first tap was answered after ${median} s (median), more than ${kFirstTapMaxS} s`);
  });

  await browser.close();
  server.close();
  if (nextBuild) fs.rmSync(nextBuild, { recursive: true, force: true });
  fs.rmSync(profile, { recursive: true, force: true });
  console.log(`browser test: screenshots in ${shotDir}`);
  console.log(`browser: ${passed} passed, 0 failed`);
}

main().catch((e) => fail(e.stack || String(e)));
