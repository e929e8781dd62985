// The game in a real browser (Debian's chromium, headless, WebGL through SwiftShader), on a
// table of screens: phones, a tablet and a desktop, a phone whose height changes and one
// turned on its side. On each the player taps the drawn Play control, starts a run, swipes
// a seventh of the screen's width, answers a question on the true side and reaches the end
// screen, by a question left to run out or, on the rows that say `wrong`, by a wrong answer
// that crashes (the slowest screens, where the game runs several steps per drawn frame);
// the desktop rows use the mouse and the keys. Before each tap the page's own
// screenshot must show the control where the game says it is, and the canvas must be the
// page's size in device pixels. Then the browser's storage is made to fail: a first open that
// fails must leave the stored progress untouched, a full storage must show the notice, a
// second tab of the game must leave the first one's progress alone and take over once the
// first tab closes, writes that abort at their commit must show the notice and be stored
// later, and storage cleared while the game runs must be written again. The WebGL context
// lost and given back must leave the picture and the game as they were, a browser without
// WebGL must be told so and download nothing of the game, and the build stamp must follow
// every file the service worker keeps.
// Fails on any error in the browser's console. NS_WEB_SHOTS=DIR keeps a screenshot of each
// step of each row there, NS_WEB_ROWS=phone,storage runs only the rows whose names hold one
// of the words, NS_WEB_DEBUG=1 shows the page's console. NS_WEB_LANE picks one of four
// lanes: `pixels` the 3x phone and the small 2x phone, `large` the tablet and the desktop,
// `pages` the phones whose page changes size (at a pixel ratio of 1), the updates, the lost
// context, the browser without WebGL and the stamp, `storage` the storage, the phone on its
// side and the links. ./test runs the four side by side in four browsers, since most of a
// row's time is the game's own (a question comes after seconds of running): one lane alone
// keeps two cores less than half busy.
import { chromium } from 'playwright-core';
import { spawn, execSync } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, utimesSync, writeFileSync } from 'node:fs';
import { inflateSync, gzipSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import { extname, join } from 'node:path';
import http from 'node:http';
import net from 'node:net';

const site = process.argv[2];
const only = process.env.NS_WEB_ROWS ? process.env.NS_WEB_ROWS.split(',') : null;
const lane = process.env.NS_WEB_LANE || '';
const inLane = l => !lane || lane === l;
const shots = process.env.NS_WEB_SHOTS || '';
if (shots) mkdirSync(shots, { recursive: true });
const results = [];
const check = (name, ok, detail = '') => { results.push(ok); console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${ok ? '' : ' ' + detail}`); return ok; };
const sleep = ms => new Promise(r => setTimeout(r, ms));

function freePort() {
  return new Promise(resolve => { const s = net.createServer(); s.listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => resolve(p)); }); });
}
function browserPath() {
  if (process.env.CHROMIUM && existsSync(process.env.CHROMIUM)) return process.env.CHROMIUM;
  return execSync('command -v chromium || command -v chromium-browser', { shell: '/bin/sh' }).toString().trim();
}

// The screenshots chromium makes: 8-bit RGB or RGBA PNG, not interlaced.
function decodePng(buf) {
  let at = 8, width = 0, height = 0, type = 0;
  const data = [];
  while (at < buf.length) {
    const len = buf.readUInt32BE(at), kind = buf.toString('ascii', at + 4, at + 8);
    const body = buf.subarray(at + 8, at + 8 + len);
    if (kind === 'IHDR') { width = body.readUInt32BE(0); height = body.readUInt32BE(4); type = body[9]; }
    if (kind === 'IDAT') data.push(body);
    at += 12 + len;
  }
  const bpp = type === 6 ? 4 : 3, raw = inflateSync(Buffer.concat(data)), stride = width * bpp;
  const px = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= bpp ? px[y * stride + i - bpp] : 0, b = y ? px[(y - 1) * stride + i] : 0;
      const c = i >= bpp && y ? px[(y - 1) * stride + i - bpp] : 0;
      let v = line[i];
      if (f === 1) v += a; else if (f === 2) v += b; else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) { const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c); v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      px[y * stride + i] = v & 255;
    }
  }
  return { width, height, at: (x, y) => { const o = y * stride + x * bpp; return [px[o], px[o + 1], px[o + 2]]; } };
}

// The table of screens. `then` changes the page's size once the game is up. The first row
// holds the 3x phone; the small phone and the tablet are at 2x, the desktop at 1x goes to
// 2x and back. The rows whose page changes size are phones at 1x: they are about the
// change, the pixel ratio is the other rows' (a 3x page is drawn at a few frames a second
// by the CPU rasteriser, and a frame runs at most ten steps of the game), and they run in
// a lane of few pixels beside the others.
const rows = [
  { name: 'phone 390x844@3 touch', viewport: { width: 390, height: 844 }, dpr: 3, touch: true, reload: true, wrong: true },
  { name: 'small phone 360x640@2 touch', viewport: { width: 360, height: 640 }, dpr: 2, touch: true },
  { name: 'tablet 768x1024@2 touch', viewport: { width: 768, height: 1024 }, dpr: 2, touch: true, wrong: true, lane: 'large' },
  { name: 'desktop 1280x720 mouse', viewport: { width: 1280, height: 720 }, dpr: 1, touch: false, ratioTo: 2, lane: 'large' },
  { name: 'phone, height to 780', viewport: { width: 390, height: 844 }, dpr: 1, touch: true, then: { width: 390, height: 780 }, lane: 'pages' },
  { name: 'phone turned to 844x390', viewport: { width: 390, height: 844 }, dpr: 1, touch: true, then: { width: 844, height: 390 }, lane: 'pages' },
];

// The site as a plain static server serves it (the date a file changed, and "not modified"
// for a copy the browser already holds), with what it served written down. `served.root`
// says which build it serves; `stopServer` and `startServer` take it off the network and
// back, for the offline checks (the browser's offline switch does not stop the service
// worker's own fetches).
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.svg': 'image/svg+xml',
                '.png': 'image/png', '.webmanifest': 'application/manifest+json' };
const served = { root: site, log: [] };
const server = http.createServer((req, res) => {
  const path = decodeURIComponent(new URL(req.url, 'http://here').pathname);
  const file = join(served.root, path.endsWith('/') ? path + 'index.html' : path);
  let st = null;
  try { st = statSync(file); } catch (e) {}
  if (!st || !st.isFile() || path.includes('..')) { res.writeHead(404); res.end(); return; }
  const modified = st.mtime.toUTCString();
  if (req.headers['if-modified-since'] === modified) {
    served.log.push({ path, status: 304 });
    res.writeHead(304, { 'Last-Modified': modified }); res.end(); return;
  }
  const body = readFileSync(file);
  served.log.push({ path, status: 200, gzip: gzipSync(body, { level: 9 }).length });
  res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Content-Length': body.length,
                       'Last-Modified': modified });
  res.end(body);
});
const port = await freePort();
const startServer = () => new Promise(done => server.listen(port, '127.0.0.1', done));
const stopServer = () => new Promise(done => { server.close(done); server.closeAllConnections(); });
await startServer();
const browser = await chromium.launch({
  executablePath: browserPath(),
  args: ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--no-first-run'],
});
const origin = `http://127.0.0.1:${port}`;
// The calm city: the test answers questions but does not dodge obstacles.
const url = `${origin}/index.html?scene=city-calm`;
const holds = s => { const m = s.match(/^(\d+)(?: ([-+X]) (\d+)|% of (\d+)) = (\d+)$/); if (!m) return false;
  if (m[4]) return Number(m[1]) * Number(m[4]) === 100 * Number(m[5]);
  const a = Number(m[1]), b = Number(m[3]); return (m[2] === '+' ? a + b : m[2] === '-' ? a - b : a * b) === Number(m[5]); };

// One page of the game, with what a test does on it.
async function open(context, errors, init, initArg) {
  const page = await context.newPage();
  page.on('console', m => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', e => errors.push(String(e)));
  // The phone's vibrations, written down.
  await page.addInitScript(() => { window.nsBuzzes = []; navigator.vibrate = ms => { window.nsBuzzes.push(ms); return true; }; });
  if (init) await page.addInitScript(init, initArg);
  const cdp = await context.newCDPSession(page);
  const g = { page };
  g.ready = () => page.waitForFunction(() => window.Module && Module.calledRun && Module._ns_ready && Module._ns_ready() === 1, null, { timeout: 30000 });
  g.print = name => page.evaluate(n => Module.ccall('ns_print', 'string', ['string'], [n]), name);
  g.until = async (name, value, ms) => { const end = Date.now() + ms; while (Date.now() < end) { if (await g.print(name) === value) return true; await sleep(40); } return false; };
  // A flag that may stay up for a few frames only: looked at in every frame.
  g.seen = (name, value, ms) => page.waitForFunction(([n, v]) => Module.ccall('ns_print', 'string', ['string'], [n]) === v,
    [name, value], { polling: 'raf', timeout: ms }).then(() => true, () => false);
  g.screen = async () => {
    const [w, h, scale, x0, y0, x1, y1] = (await page.evaluate(() => Module.ccall('ns_screen', 'string', [], []))).split(' ').map(Number);
    return { w, h, scale, x0, y0, x1, y1 };
  };
  // A button as the game has it: its rectangle in canvas pixels from the bottom left, its colour.
  g.button = async path => {
    const [x0, y0, x1, y1, r, gr, b] = (await page.evaluate(p => Module.ccall('ns_button_rect', 'string', ['string'], [p]), path)).split(' ').map(Number);
    return { x0, y0, x1, y1, colour: [r, gr, b] };
  };
  // The centre of a button in CSS pixels of the page.
  g.centre = async path => {
    const b = await g.button(path);
    return page.evaluate(({ x0, y0, x1, y1 }) => {
      const c = Module.canvas, r = c.getBoundingClientRect();
      return { x: r.left + ((x0 + x1) / 2) * r.width / c.width, y: r.top + (1 - (y0 + y1) / 2 / c.height) * r.height };
    }, b);
  };
  g.touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y }] });
  // A screen that has just come up takes taps and keys a quarter of a second later (of the
  // game's time, which a slow page runs behind the clock): a player waits, and so does the test.
  g.settled = () => page.waitForFunction(() => Module.ccall('ns_print', 'string', ['string'], ['screen.settled']) === 'true',
    null, { polling: 'raf', timeout: 5000 }).catch(() => {});
  g.tap = async (path, touch) => {
    await g.settled();
    const c = await g.centre(path);
    if (touch) { await g.touch('touchStart', c.x, c.y); await sleep(60); await g.touch('touchEnd', c.x, c.y); }
    else { await page.mouse.move(c.x, c.y); await page.mouse.down(); await sleep(60); await page.mouse.up(); }
    await sleep(100);
  };
  g.swipe = async (dx, touch) => {
    const box = await page.evaluate(() => ({ x: innerWidth / 2, y: innerHeight / 2 }));
    if (touch) {
      await g.touch('touchStart', box.x, box.y); await sleep(40);
      await g.touch('touchMove', box.x + dx / 2, box.y); await sleep(40);
      await g.touch('touchMove', box.x + dx, box.y); await sleep(40);
      await g.touch('touchEnd', box.x + dx, box.y);
    } else {
      await page.mouse.move(box.x, box.y); await page.mouse.down(); await sleep(40);
      await page.mouse.move(box.x + dx, box.y, { steps: 3 }); await sleep(40); await page.mouse.up();
    }
  };
  // The page's own screenshot, in device pixels.
  g.shot = async name => {
    const png = await page.screenshot();
    if (shots && name) writeFileSync(`${shots}/${name}.png`, png);
    return decodePng(png);
  };
  // The control about to be tapped is drawn where the game says it is: its face colour at
  // both sides and at the top (clear of its words), its dark frame just outside.
  g.drawn = async (path, shotName) => {
    const b = await g.button(path), img = await g.shot(shotName), s = await g.screen();
    const w = b.x1 - b.x0, h = b.y1 - b.y0;
    const at = (x, y) => img.at(Math.round(x), Math.round(img.height - y));
    const near = (p, q) => Math.max(...p.map((v, i) => Math.abs(v - q[i]))) <= 24;
    const inside = [at(b.x0 + 0.04 * w, b.y0 + 0.55 * h), at(b.x1 - 0.04 * w, b.y0 + 0.55 * h), at((b.x0 + b.x1) / 2, b.y1 - 0.05 * h)];
    const frame = img.at(Math.floor(b.x0 - 2 * s.scale), Math.round(img.height - (b.y0 + 0.55 * h)));
    const ok = w > 0 && inside.every(p => near(p, b.colour)) && frame.reduce((a, v) => a + v, 0) < 200;
    return { ok, detail: `${path} at ${b.x0},${b.y0}-${b.x1},${b.y1} face ${b.colour} drawn ${JSON.stringify(inside)} frame ${frame}` };
  };
  return g;
}

async function row(r) {
  const errors = [];
  const context = await browser.newContext({ viewport: r.viewport, deviceScaleFactor: r.dpr, isMobile: r.touch, hasTouch: r.touch });
  const tag = r.name.replace(/[^a-z0-9]+/gi, '-');
  const say = (step, ok, detail) => check(`${r.name}: ${step}`, ok, detail);
  try {
    const g = await open(context, errors);
    const t0 = Date.now();
    await g.page.goto(url);
    await g.ready();
    const menuMs = Date.now() - t0;
    say('the menu is up', await g.print('UI/Menu/MainMenuBtns') === 'shown');
    const view = r.then || r.viewport;
    if (r.then) {
      // The page hears of a new size at its next frame, which may be slow to come.
      await g.page.setViewportSize(r.then);
      await g.page.waitForFunction(([w, h]) => Module.canvas.width === w && Module.canvas.height === h && Module._ns_ready(),
        [Math.round(view.width * r.dpr), Math.round(view.height * r.dpr)], { timeout: 5000 }).catch(() => {});
      await g.page.evaluate(() => new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done))));
    }
    // The canvas is the page in device pixels, and the game draws at that size.
    const canvas = await g.page.evaluate(() => ({ w: Module.canvas.width, h: Module.canvas.height, cw: Module.canvas.getBoundingClientRect().width, ch: Module.canvas.getBoundingClientRect().height }));
    const s = await g.screen();
    say('canvas = CSS size x pixel ratio', canvas.cw === view.width && canvas.ch === view.height &&
        canvas.w === Math.round(view.width * r.dpr) && canvas.h === Math.round(view.height * r.dpr), JSON.stringify(canvas));
    say('the game draws at the canvas size', s.w === canvas.w && s.h === canvas.h, JSON.stringify(s));
    if (r.ratioTo) {
      // The pixel ratio changes at the same CSS size (a window moved to a denser screen): the
      // canvas and the game follow it, then go back.
      const cdp = await g.page.context().newCDPSession(g.page);
      const to = async dpr => {
        await cdp.send('Emulation.setDeviceMetricsOverride', { width: view.width, height: view.height, deviceScaleFactor: dpr, mobile: false });
        const want = [Math.round(view.width * dpr), Math.round(view.height * dpr)];
        const ok = await g.page.waitForFunction(([w, h]) => Module.canvas.width === w && Module.canvas.height === h &&
          Module.ccall('ns_screen', 'string', [], []).startsWith(w + ' ' + h + ' '), want, { timeout: 2000 }).then(() => true, () => false);
        return { ok, detail: `${await g.page.evaluate(() => Module.canvas.width + 'x' + Module.canvas.height)} for ${want.join('x')}` };
      };
      const up = await to(r.ratioTo);
      say(`a pixel ratio of ${r.ratioTo} at the same size: the canvas and the game follow`, up.ok, up.detail);
      const back = await to(r.dpr);
      say(`and back to ${r.dpr}`, back.ok, back.detail);
    }

    let d = await g.drawn('UI/Menu/MainMenuBtns/PlayBtn', `${tag}-1-menu`);
    say('Play is drawn where the game says', d.ok, d.detail);
    await g.tap('UI/Menu/MainMenuBtns/PlayBtn', r.touch);
    say('a tap on Play opens the play pop-up', await g.until('UI/PlayPopUp', 'shown', 3000));
    d = await g.drawn('UI/PlayPopUp/StartBtn', `${tag}-2-play`);
    say('Run! is drawn where the game says', d.ok, d.detail);
    const runs = Number(await g.print('Btns.MainStatsRuns'));
    await g.tap('UI/PlayPopUp/StartBtn', r.touch);
    say('a tap starts a run', await g.until('UI/Menu/MainMenuBtns', 'hidden', 3000) && await g.until('Btns.MainStatsRuns', String(runs + 1), 3000));
    await sleep(600);

    if (process.env.NS_WEB_DEBUG) g.page.on('console', m => console.log('page:', m.text()));
    // A swipe of 15% of the screen's width, to the right, from the middle lane: the lane
    // counters say the runner is in its right lane.
    const lane = () => Promise.all([g.print('MovmentBtns.EnableMovingRight'), g.print('MovmentBtns.EnableMovingLeft')]).then(v => v.join(','));
    const from = await lane();
    await g.swipe(0.15 * view.width, r.touch);
    say('a swipe of 15% of the width changes lanes', from === '1,1' && await g.until('MovmentBtns.EnableMovingRight', '2', 3000), `${from} -> ${await lane()}`);
    if (!r.touch) {
      // Each key once the lane change before it is over, however slow the frames.
      await g.until('MovmentBtns.MoveRightNow', 'false', 3000); await sleep(300);
      await g.page.keyboard.press('ArrowLeft');
      say('the left arrow changes lanes', await g.until('MovmentBtns.EnableMovingRight', '1', 3000), await lane());
      await g.until('MovmentBtns.MoveLeftNow', 'false', 3000); await sleep(300);
      const jump = g.seen('MovmentBtns.JumpNow', 'true', 3000);
      await g.page.keyboard.press('Space');
      say('space jumps', await jump);
      await g.page.keyboard.press('Escape');
      const paused = await g.until('UI/Run/PausePopUp', 'shown', 2000);
      await g.settled();
      await g.page.keyboard.press('Escape');
      say('Escape pauses and goes on', paused && await g.until('UI/Run/PausePopUp', 'hidden', 2000));
    }
    if (r.reload) {
      // The page hidden (a call, another app) and shown again: the run waits under its
      // pause pop-up, and the child's tap on Continue goes on. A finger put on the road as
      // the page went and lifted farther on once it is back is no swipe.
      await g.until('MovmentBtns.MoveRightNow', 'false', 3000); await g.until('MovmentBtns.MoveLeftNow', 'false', 3000);
      const laneBefore = await lane();
      const mid = await g.page.evaluate(() => ({ x: innerWidth / 2, y: innerHeight / 2 }));
      if (r.touch) { await g.touch('touchStart', mid.x, mid.y); await sleep(100); }
      await g.page.evaluate(() => {
        const as = v => Object.defineProperty(document, 'visibilityState', { value: v, configurable: true });
        as('hidden');
        document.dispatchEvent(new Event('visibilitychange'));
        as('visible');
        document.dispatchEvent(new Event('visibilitychange'));
      });
      const away = await g.until('UI/Run/PausePopUp', 'shown', 2000);
      const speed = Number(await g.print('Gameplay.avatarMovmantSpeed'));
      if (r.touch) {
        await g.touch('touchMove', mid.x - 0.15 * view.width, mid.y); await sleep(40);
        await g.touch('touchEnd', mid.x - 0.15 * view.width, mid.y); await sleep(100);
      }
      await g.tap('UI/Run/PausePopUp/ContinueBtn', r.touch);
      say('the page hidden pauses the run, and Continue goes on', away && speed === 0 &&
          await g.until('UI/Run/PausePopUp', 'hidden', 2000), `paused ${away}, speed ${speed}`);
      await sleep(500);
      say('a finger held across the hidden page changes no lane', await lane() === laneBefore, `${laneBefore} -> ${await lane()}`);
    }
    const fps = await g.page.evaluate(() => new Promise(done => {
      let n = 0; const t0 = performance.now();
      const step = () => { ++n; if (performance.now() - t0 < 2000) requestAnimationFrame(step); else done(n * 1000 / (performance.now() - t0)); };
      requestAnimationFrame(step);
    }));
    await g.shot(`${tag}-3-run`);

    // A question: the true side is tapped.
    say('a question opens', await g.until('Gameplay.QustionTime', 'true', 30000));
    await sleep(300);
    const left = JSON.parse(await g.print('UI/Run/QustionPopUp/LeftAnswerBtn/LeftSentence'));
    const right = JSON.parse(await g.print('UI/Run/QustionPopUp/RightAnswerBtn/RightSentence'));
    say('one sentence is true', holds(left) !== holds(right), `${left} / ${right}`);
    const truePath = holds(right) ? 'UI/Run/QustionPopUp/RightAnswerBtn' : 'UI/Run/QustionPopUp/LeftAnswerBtn';
    d = await g.drawn(truePath, `${tag}-4-question`);
    say('the true answer is drawn where the game says', d.ok, d.detail);
    const before = await g.print('Btns.MainStatsCorrectAnswers');
    await g.tap(truePath, r.touch);
    say('a tap on the true sentence answers', await g.until('Gameplay.QustionTime', 'false', 2000) &&
        await g.until('Btns.MainStatsCorrectAnswers', String(Number(before) + 1), 8000));

    say('the next question opens', await g.until('Gameplay.QustionTime', 'true', 30000));
    if (r.wrong) {
      // The next question is answered wrong: the crash, then the last chance (given up) or
      // the end screen, whatever the frame rate.
      await g.until('UI/Run/QustionPopUp', 'shown', 3000);
      const l2 = JSON.parse(await g.print('UI/Run/QustionPopUp/LeftAnswerBtn/LeftSentence'));
      const wrong = holds(l2) ? 'UI/Run/QustionPopUp/RightAnswerBtn' : 'UI/Run/QustionPopUp/LeftAnswerBtn';
      d = await g.drawn(wrong, `${tag}-5-question`);
      say('the false answer is drawn where the game says', d.ok, d.detail);
      const wrongBefore = Number(await g.print('Btns.MainWrongAnswers'));
      await g.tap(wrong, r.touch);
      say('a tap on the false sentence answers', await g.until('Gameplay.QustionTime', 'false', 3000),
          `${await g.print('UI/Run/QustionPopUp')} ${await g.print('Gameplay.QustionTime')}`);
      say('the wrong answer crashes', await g.until('Btns.MainWrongAnswers', String(wrongBefore + 1), 8000),
          `wrong answers ${wrongBefore} -> ${await g.print('Btns.MainWrongAnswers')}, runner on ${await g.print('runner.street')}`);
      const buzzes = await g.page.evaluate(() => window.nsBuzzes);
      say('the crash buzzes the phone', buzzes.includes(180), JSON.stringify(buzzes));
      const next = async () => {
        const end = Date.now() + 8000;
        while (Date.now() < end) {
          if (await g.print('UI/Run/LastChancePopUp') === 'shown') return 'last chance';
          if (await g.print('UI/Run/LoseScreenPopUp') === 'shown') return 'end';
          await sleep(40);
        }
        return 'nothing';
      };
      const after = await next();
      say('the last chance or the end screen follows the crash', after !== 'nothing', `runner on ${await g.print('runner.street')}`);
      if (after === 'last chance') {
        d = await g.drawn('UI/Run/LastChancePopUp/GiveUpBtn', `${tag}-6-last-chance`);
        say('"No, thanks" is drawn where the game says', d.ok, d.detail);
        await g.tap('UI/Run/LastChancePopUp/GiveUpBtn', r.touch);
      }
      say('the end screen after a wrong answer', await g.until('UI/Run/LoseScreenPopUp', 'shown', 10000) &&
          await g.print('MainPlayer.RunEndReason') === '1', await g.print('MainPlayer.RunEndReason'));  // the wrong turn, "No, thanks" or not
    } else {
      // The next question is left to run out: the end screen comes at once.
      await g.shot(`${tag}-5-question`);
      say('the end screen', await g.until('UI/Run/LoseScreenPopUp', 'shown', 20000) && await g.print('MainPlayer.RunEndReason') === '2');
    }
    await g.shot(`${tag}-${r.wrong ? 7 : 6}-end`);  // the house advertisement of the end of a run is on top
    if (r.reload) {  // the progress is in the browser's storage: a reload finds it
      const atEnd = await g.print('Btns.MainStatsCorrectAnswers'), runsNow = await g.print('Btns.MainStatsRuns');
      await sleep(300);
      await g.page.reload();
      await g.ready();
      say('a reload keeps the progress', await g.until('Btns.MainStatsRuns', runsNow, 5000), await g.print('Btns.MainStatsRuns'));
      say('a reload keeps the right answers', (await g.print('Btns.MainStatsCorrectAnswers')) === atEnd);
      const replay = await g.page.evaluate(() => { try { return FS.readFile('/save/replays/replay-1.txt', { encoding: 'utf8' }); } catch (e) { return ''; } });
      say('the run was kept as a replay', replay.startsWith('numberstreet-replay') && replay.includes('scene city-calm'));
    }
    console.log(`row=${tag} menu_interactive_ms=${menuMs} run_frames_per_second=${fps.toFixed(1)}`);
    say('no errors in the console', errors.length === 0, errors.join(' | '));
  } catch (e) {
    say('the row ran', false, String(e));
  } finally {
    await context.close();
  }
}

// The stored record as the browser holds it, read from IndexedDB itself.
const storedRecord = page => page.evaluate(() => new Promise(done => {
  const req = indexedDB.open('/save');
  req.onerror = () => done(null);
  req.onsuccess = () => {
    const db = req.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); done(null); return; }
    const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/save/save.json');
    get.onsuccess = () => { db.close(); done(get.result && get.result.contents ? new TextDecoder().decode(get.result.contents) : null); };
    get.onerror = () => { db.close(); done(null); };
  };
}));
const untilStored = async (page, want, ms) => { const end = Date.now() + ms; let t;
  while (Date.now() < end) { t = await storedRecord(page); if (t && want(t)) return t; await sleep(100); } return t; };

// The storage fails: the first open of IndexedDB once, or every write for want of space.
async function storageFaults() {
  const errors = [];
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  const say = (step, ok, detail) => check(`storage: ${step}`, ok, detail);
  try {
    // Some progress is stored: a run started counts.
    let g = await open(context, errors);
    await g.page.goto(url);
    await g.ready();
    await g.tap('UI/Menu/MainMenuBtns/PlayBtn', true);
    await g.until('UI/PlayPopUp', 'shown', 3000);
    await g.tap('UI/PlayPopUp/StartBtn', true);
    await g.until('Btns.MainStatsRuns', '1', 3000);
    await g.page.evaluate(() => Module._ns_background());  // as when the page is hidden
    // A page of the same site without the game reads what the browser holds.
    const plain = await context.newPage();
    await plain.goto(`${origin}/manifest.webmanifest`);
    await untilStored(plain, t => t.includes('StatsRuns\\":1'), 5000);
    await g.page.close();  // a last save as the page goes away may still land: wait for it
    await sleep(1000);
    const stored = await storedRecord(plain);
    say('progress is stored', !!stored && stored.includes('StatsRuns\\":1'), stored);

    // The first open fails: the game plays on, says it is not saving, and writes nothing.
    g = await open(context, errors, () => {
      const real = IDBFactory.prototype.open;
      let first = true;
      IDBFactory.prototype.open = function (...args) {
        if (first) { first = false; throw new DOMException('the storage is blocked', 'UnknownError'); }
        return real.apply(this, args);
      };
    });
    await g.page.goto(url);
    await g.ready();
    say('a failed first open shows the notice', await g.until('UI/Menu/SaveNotice/Panel', 'shown', 3000) &&
        (await g.print('UI/Menu/SaveNotice/Panel/Text')).includes("Progress can't be saved"), await g.print('UI/Menu/SaveNotice/Panel/Text'));
    await g.shot('storage-1-blocked');
    await g.tap('UI/Menu/MainMenuBtns/PlayBtn', true);
    await g.until('UI/PlayPopUp', 'shown', 3000);
    await g.tap('UI/PlayPopUp/StartBtn', true);
    say('the game plays on', await g.until('Btns.MainStatsRuns', '1', 3000));
    await g.page.evaluate(() => Module._ns_background());
    await sleep(1000);
    await g.page.close({ runBeforeUnload: true });
    await sleep(1000);
    say('a failed first open leaves the stored record untouched', await storedRecord(plain) === stored, await storedRecord(plain));
    g = await open(context, errors);
    await g.page.goto(url);
    await g.ready();
    say('the next visit finds it', await g.print('Btns.MainStatsRuns') === '1');
    await g.page.close();

    // A visit whose WebAssembly comes late (a slow network, a slow phone's compile): the
    // storage has answered long before the game's memory exists, and the progress is read
    // all the same; a WebAssembly later than the storage's limit is no storage that did not
    // answer.
    for (const lateMs of [1000, 3500]) {
      g = await open(context, errors, `(${(ms => {
        const real = window.fetch;
        window.fetch = function (input, ...rest) {
          const answer = real.call(this, input, ...rest);
          return String(input).includes('numberstreet.wasm') ? answer.then(r => new Promise(done => setTimeout(() => done(r), ms))) : answer;
        };
      }).toString()})(${lateMs})`);
      await g.page.goto(url);
      await g.ready();
      const notice = await g.print('UI/Menu/SaveNotice/Panel') === 'shown' ? await g.print('UI/Menu/SaveNotice/Panel/Text') : '';
      say(`a WebAssembly ${lateMs} ms late: the progress is read`, await g.print('Btns.MainStatsRuns') === '1' && !notice,
          `${await g.print('Btns.MainStatsRuns')} runs, notice ${notice}`);
      await g.page.close();
    }

    // The first open never answers in time (it answers a second after the game's limit):
    // the game starts within the limit, says so in plain words, and the late answer is not
    // used (nothing is written this session).
    g = await open(context, errors, () => {
      const real = IDBFactory.prototype.open;
      let first = true;
      IDBFactory.prototype.open = function (...args) {
        if (!first) return real.apply(this, args);
        first = false;
        const late = {};
        setTimeout(() => {
          const r = real.apply(this, args);
          r.onupgradeneeded = e => late.onupgradeneeded && late.onupgradeneeded(e);
          r.onsuccess = e => { late.result = r.result; if (late.onsuccess) late.onsuccess(e); };
          r.onerror = e => late.onerror && late.onerror(e);
        }, 4000);
        return late;
      };
    });
    let t0 = Date.now();
    await g.page.goto(url);
    await g.ready();
    const startMs = Date.now() - t0;
    const hung = await g.until('UI/Menu/SaveNotice/Panel', 'shown', 3000) && await g.print('UI/Menu/SaveNotice/Panel/Text');
    say('an open that never answers: the game starts within the limit', startMs < 3000 + 2000 + 3000, `${startMs} ms`);
    say('an open that never answers: the notice says so in plain words',
        hung === JSON.stringify("Progress can't be saved: the browser's storage did not answer"), hung);
    await g.tap('UI/Menu/MainMenuBtns/PlayBtn', true);
    await g.until('UI/PlayPopUp', 'shown', 3000);
    await g.tap('UI/PlayPopUp/StartBtn', true);
    await g.until('Btns.MainStatsRuns', '1', 3000);
    while (Date.now() - t0 < 4000 + 1000) await sleep(100);  // the late answer has come
    await g.page.evaluate(() => Module._ns_background());
    await sleep(500);
    say('a late answer is not used: the stored record is untouched', await storedRecord(plain) === stored, await storedRecord(plain));
    await g.page.close();

    // The first open fails later, from inside the browser: the notice says what happened,
    // not what the storage code tripped over.
    g = await open(context, errors, () => {
      const real = IDBFactory.prototype.open;
      let first = true;
      IDBFactory.prototype.open = function (...args) {
        if (!first) return real.apply(this, args);
        first = false;
        const failing = {};
        setTimeout(() => failing.onerror && failing.onerror({ target: failing, preventDefault() {} }), 50);
        return failing;
      };
    });
    await g.page.goto(url);
    await g.ready();
    const failed = await g.until('UI/Menu/SaveNotice/Panel', 'shown', 3000) && await g.print('UI/Menu/SaveNotice/Panel/Text');
    say('an open that fails later: the notice in plain words',
        failed === JSON.stringify("Progress can't be saved: the browser's storage could not be opened"), failed);
    await g.shot('storage-2-failed-later');
    await g.page.close();

    // A browser with no IndexedDB at all (one that turns it off): the game starts, plays
    // and says that it cannot save.
    g = await open(context, errors, () => Object.defineProperty(window, 'indexedDB', { value: undefined }));
    await g.page.goto(url);
    const none = await g.ready().then(() => true, () => false);
    const noneText = none && await g.until('UI/Menu/SaveNotice/Panel', 'shown', 3000) && await g.print('UI/Menu/SaveNotice/Panel/Text');
    say('no IndexedDB: the game starts and says it cannot save',
        noneText === JSON.stringify("Progress can't be saved: the browser's storage could not be opened"), String(noneText));
    if (none) {
      await g.tap('UI/Menu/MainMenuBtns/PlayBtn', true);
      say('no IndexedDB: Play opens the play pop-up', await g.until('UI/PlayPopUp', 'shown', 3000));
    }
    await g.page.close();
    g = await open(context, errors);
    await g.page.goto(url);
    await g.ready();

    // The storage is full: the notice, the save kept and written once there is room again.
    await g.page.evaluate(() => {
      const real = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        if (window.nsFull) throw new DOMException('the quota is exceeded', 'QuotaExceededError');
        return real.apply(this, args);
      };
      window.nsFull = true;
    });
    const before = await storedRecord(g.page);
    await g.tap('UI/Menu/MainMenuBtns/PlayBtn', true);
    await g.until('UI/PlayPopUp', 'shown', 3000);
    await g.tap('UI/PlayPopUp/StartBtn', true);
    await g.until('Btns.MainStatsRuns', '2', 3000);
    await g.page.evaluate(() => Module._ns_background());
    say('a full storage shows the notice', await g.until('UI/Menu/SaveNotice/Panel', 'shown', 5000) &&
        (await g.print('UI/Menu/SaveNotice/Panel/Text')).includes("storage is full"), await g.print('UI/Menu/SaveNotice/Panel/Text'));
    await g.shot('storage-3-full');
    say('nothing half written', await storedRecord(g.page) === before);
    await g.page.evaluate(() => { window.nsFull = false; Module._ns_background(); });
    const later = await untilStored(g.page, t => t.includes('StatsRuns\\":2'), 15000);
    say('the next save point writes it', !!later && later.includes('StatsRuns\\":2'), later);
    say('the notice goes once it is saved', await g.until('UI/Menu/SaveNotice/Panel', 'hidden', 3000));

    // A second tab of the game reads the progress but leaves the writing to the first: it
    // read the progress as it was when it opened and would write over what the first saves.
    const kept = await storedRecord(plain);
    const other = await open(context, errors);
    await other.page.goto(url);
    await other.ready();
    say('a second tab says it is not saving', await other.until('UI/Menu/SaveNotice/Panel', 'shown', 3000) &&
        (await other.print('UI/Menu/SaveNotice/Panel/Text')).includes('another tab'), await other.print('UI/Menu/SaveNotice/Panel/Text'));
    await other.shot('storage-4-second-tab');
    say('a second tab finds the progress', await other.print('Btns.MainStatsRuns') === '2');
    await other.tap('UI/Menu/MainMenuBtns/PlayBtn', true);
    await other.until('UI/PlayPopUp', 'shown', 3000);
    await other.tap('UI/PlayPopUp/StartBtn', true);
    say('a second tab plays', await other.until('Btns.MainStatsRuns', '3', 3000));
    await other.page.evaluate(() => Module._ns_background());
    await sleep(1000);
    say("a second tab leaves the first one's progress", await storedRecord(plain) === kept, await storedRecord(plain));
    say('the first tab is still the one that saves', await g.page.evaluate(() => !Module.nsStorage.heldElsewhere) &&
        await g.print('UI/Menu/SaveNotice/Panel') !== 'shown');
    // The first tab closes: the second takes the storage over at its next save point and
    // stores its own run on top of the first one's; then it closes too, and the next visit
    // finds the runs of both.
    await g.page.close({ runBeforeUnload: true });
    await other.page.waitForFunction(() => Module.nsStorage.lockHeld && Module.nsStorage.pulled, null, { timeout: 5000 }).catch(() => {});
    await other.page.evaluate(() => Module._ns_background());
    const both = await untilStored(plain, t => t.includes('StatsRuns\\":3'), 15000);
    say('once the first tab closes, the second stores its run', !!both && both.includes('StatsRuns\\":3'), both);
    say('the second tab then says nothing', await other.until('UI/Menu/SaveNotice/Panel', 'hidden', 3000),
        await other.print('UI/Menu/SaveNotice/Panel/Text'));
    await other.page.close({ runBeforeUnload: true });
    const last = await open(context, errors);
    await last.page.goto(url);
    await last.ready();
    say('the next visit finds the runs of both tabs', await last.print('Btns.MainStatsRuns') === '3' &&
        await last.print('UI/Menu/SaveNotice/Panel') !== 'shown', await last.print('Btns.MainStatsRuns'));
    await last.page.close();
    await plain.close();
    say('no errors in the console', errors.length === 0, errors.join(' | '));
  } catch (e) {
    say('the storage cases ran', false, String(e));
  } finally {
    await context.close();
  }
}

// A phone on its side, 844 x 390 at 3x: the landscape design measured from the game's own
// rectangles (every control at least 44 CSS pixels, every text at least 12) on the menu,
// the play pop-up, a run with its hints and a question with its answer cards, and nothing
// to read or tap under the hint to turn upright while it shows.
async function landscape() {
  const errors = [];
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const say = (step, ok, detail) => check(`landscape 844x390@3: ${step}`, ok, detail);
  try {
    const g = await open(context, errors);
    await g.page.goto(url);
    await g.ready();
    // What the game lists, in CSS pixels from the top left of the page.
    const layout = () => g.page.evaluate(() => {
      const d = Module.canvas.width / Module.canvas.getBoundingClientRect().width, h = Module.canvas.height;
      return JSON.parse(Module.ccall('ns_layout', 'string', [], [])).map(i => ({ ...i, px: i.px / d,
        left: i.x0 / d, right: i.x1 / d, top: (h - i.y1) / d, bottom: (h - i.y0) / d }));
    });
    const measure = async (screen, hint) => {
      const items = await layout();
      const small = items.filter(i => i.kind === 'button' ? Math.min(i.right - i.left, i.bottom - i.top) < 44 : i.px < 12);
      say(`${screen}: every control at least 44 and every text at least 12 CSS pixels`, items.length > 0 && small.length === 0,
          small.map(i => `${i.path} ${i.kind === 'button' ? `${(i.right - i.left).toFixed(1)}x${(i.bottom - i.top).toFixed(1)}` : i.px.toFixed(1) + 'px'}`).join(', '));
      if (hint) {
        const h = await g.page.evaluate(() => { const t = document.getElementById('turn'), r = t.getBoundingClientRect();
          return { shown: t.classList.contains('shown'), text: t.textContent, left: r.left, right: r.right, top: r.top, bottom: r.bottom }; });
        const under = items.filter(i => i.left < h.right && h.left < i.right && i.top < h.bottom && h.top < i.bottom);
        // (It shows for a few seconds after a load or a turn; where it would show is checked on every screen.)
        say(`${screen}: ${hint === 'shown' ? 'the hint to turn upright shows, and ' : ''}nothing to read or tap lies under the hint`,
            (h.shown || hint !== 'shown') && under.length === 0,
            `${JSON.stringify(h)} over ${under.map(i => i.path).join(', ')}`);
        say(`${screen}: the hint says "phone" on a phone`, h.text === 'Turn the phone upright for bigger buttons', h.text);
      }
      await g.shot(`landscape-${screen.replace(/[^a-z]+/g, '-')}`);
    };
    await measure('menu', 'shown');
    await g.tap('UI/Menu/MainMenuBtns/PlayBtn', true);
    await g.until('UI/PlayPopUp', 'shown', 3000);
    await measure('play', 'place');
    await g.tap('UI/PlayPopUp/StartBtn', true);
    say('a tap starts a run', await g.until('UI/Menu/MainMenuBtns', 'hidden', 3000));
    await sleep(600);
    await measure('run', 'place');
    say('a question opens', await g.until('Gameplay.QustionTime', 'true', 30000) && await g.until('UI/Run/QustionPopUp', 'shown', 3000));
    await measure('question', 'place');
    say('no errors in the console', errors.length === 0, errors.join(' | '));
  } catch (e) {
    say('the landscape cases ran', false, String(e));
  } finally {
    await context.close();
  }
}

// Another build of the game, as an update brings it: the site with another build stamp (16
// hex digits) in its page, script, WebAssembly and service worker.
// Its files are dated `age` seconds ago: a server tells builds apart by their dates, to the
// second.
function otherBuild(stamp, age) {
  const dir = mkdtempSync(join(tmpdir(), 'ns-build-'));
  cpSync(site, dir, { recursive: true });
  const old = readFileSync(join(site, 'index.html'), 'utf8').match(/const BUILD ?= ?['"]([0-9a-f]{16})['"]/)[1];
  for (const f of ['index.html', 'sw.js', 'numberstreet.js', 'numberstreet.wasm'])
    writeFileSync(join(dir, f), Buffer.from(readFileSync(join(dir, f)).toString('latin1').replaceAll(old, stamp), 'latin1'));
  const when = Date.now() / 1000 - age;
  for (const f of readdirSync(dir)) utimesSync(join(dir, f), when, when);
  return { dir, stamp };
}

// The service worker: a first visit downloads each file once, and what the page loaded
// becomes the build's cache; updates served between loads, with a query in the address, at
// normal speed and with the CPU slowed six times: every load runs the page, script and
// WebAssembly of one build (their build stamps); with the server stopped the game starts
// from the cache.
async function updates() {
  const errors = [];
  const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 1 });
  const say = (step, ok, detail) => check(`updates: ${step}`, ok, detail);
  const builds = [otherBuild('b'.repeat(16), 30), otherBuild('c'.repeat(16), 20)];
  try {
    served.log = [];
    const g = await open(context, errors);
    let navigations = 0;
    g.page.on('framenavigated', f => { if (f === g.page.mainFrame()) ++navigations; });
    const address = `${origin}/index.html?fbclid=abc`;
    // A page that reloads itself while it is awaited is awaited again.
    const load = async () => {
      navigations = 0;
      await g.page.goto(address);
      for (let i = 0; ; ++i) {
        try { await g.ready(); break; } catch (e) { if (i) throw e; await g.page.waitForLoadState(); }
      }
      return g.page.evaluate(() => Module.nsBuilds);
    };
    const cacheOf = stamp => g.page.evaluate(async name => (await caches.keys()).includes(name) ?
      (await (await caches.open(name)).keys()).length : 0, 'numberstreet-' + stamp);
    const until = async (f, ms) => { const end = Date.now() + ms; while (Date.now() < end) { if (await f()) return true; await sleep(100); } return false; };

    let b = await load();
    const first = b.page;
    say('a first visit: page, script and WebAssembly of one build', b.page === b.script && b.script === b.wasm, JSON.stringify(b));
    say('the service worker keeps the build', await until(async () => await cacheOf(first) === 7, 10000), `${await cacheOf(first)} files`);
    const got = served.log.filter(e => e.status === 200).map(e => e.path === '/' ? '/index.html' : e.path);
    const twice = got.filter((p, i) => got.indexOf(p) !== i);
    const bytes = served.log.reduce((a, e) => a + (e.gzip || 0), 0);
    console.log(`first_visit_requests=${served.log.length} first_visit_downloads=${got.length} first_visit_gzip_bytes=${bytes}`);
    say('a first visit downloads each file once', twice.length === 0, `twice: ${twice.join(' ')}`);
    // What the files themselves weigh gzipped: a first visit downloads no more, and no more
    // than 0.35 MB in all (a phone on a slow line); the figures say how each file stands.
    const own = [...new Set(got)].reduce((a, p) => a + gzipSync(readFileSync(join(site, p)), { level: 9 }).length, 0);
    console.log(`first_visit_gzip_mb=${(bytes / 1024 / 1024).toFixed(3)} goal_mb=0.35`);
    say('a first visit downloads no more than its files weigh gzipped', bytes <= own, `${bytes} bytes for files of ${own}`);
    say('a first visit downloads at most 0.35 MB gzipped', bytes <= 0.35 * 1024 * 1024,
      `${(bytes / 1024 / 1024).toFixed(3)} MB`);
    console.log(`first_visit_files ${[...new Set(got)].map(p => `${p}=${gzipSync(readFileSync(join(site, p)), { level: 9 }).length}`).join(' ')}`);

    const cdp = await context.newCDPSession(g.page);
    for (const [to, slower] of [[builds[0], 1], [builds[1], 6]]) {
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: slower });
      served.root = to.dir;
      const seen = [];
      for (let i = 0; i < 3; ++i) {
        b = await load();
        seen.push(b.page);
        say(`an update at ${slower}x CPU, load ${i + 1}: page, script and WebAssembly of one build`,
            b.page === b.script && b.script === b.wasm && navigations <= 2, `${JSON.stringify(b)}, ${navigations} navigations`);
      }
      // The new build's worker takes over after it installed: the next load is the new build.
      const over = await until(async () => await cacheOf(to.stamp) === 7, 15000);
      b = await load();
      say(`an update at ${slower}x CPU: the new build arrives`, over && b.page === to.stamp && b.script === to.stamp && b.wasm === to.stamp,
          `${seen.join(' ')} then ${JSON.stringify(b)}`);
    }
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });

    // Offline: the server is stopped; the game starts from the cache of the build it had.
    await stopServer();
    b = await load();
    say('offline the game starts from the cache', await g.print('UI/Menu/MainMenuBtns') === 'shown' &&
        b.page === builds[1].stamp && b.script === b.page && b.wasm === b.page, JSON.stringify(b));
    await startServer();
    say('no errors in the console', errors.length === 0, errors.join(' | '));
  } catch (e) {
    say('the update cases ran', false, String(e));
  } finally {
    await context.close();
    served.root = site;
    if (!server.listening) await startServer();
    for (const b of builds) rmSync(b.dir, { recursive: true, force: true });
  }
}

// A new build that changes a file without a stamp (the manifest, the icon): the browser's
// own cache still holds the old one, taken for fresh (a static server sends no cache
// headers, and a file a month old is fresh for days by the browser's rule), and the new
// build's worker must keep the new one all the same, or the phone keeps the old icon and
// manifest for as long as that build is played.
async function updatesOfUnstamped() {
  const errors = [];
  const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 1 });
  const say = (step, ok, detail) => check(`updates of the manifest and the icon: ${step}`, ok, detail);
  const month = 30 * 24 * 3600;
  const builds = [otherBuild('d'.repeat(16), month), otherBuild('e'.repeat(16), 60)];
  try {
    const g = await open(context, errors);
    const next = builds[1].dir, now = Date.now() / 1000 - 60;
    for (const [f, change] of [['manifest.webmanifest', t => t.replace('"Number Street"', '"Number Street!"')], ['icon.svg', t => t + '<!-- new -->\n']]) {
      writeFileSync(join(next, f), change(readFileSync(join(next, f), 'utf8')));
      utimesSync(join(next, f), now, now);
    }
    const kept = stamp => g.page.evaluate(async name => {
      const c = await caches.open(name), text = async f => { const r = await c.match(f); return r ? r.text() : ''; };
      return { manifest: await text('./manifest.webmanifest'), icon: await text('./icon.svg') };
    }, 'numberstreet-' + stamp);
    const arrived = async (stamp, ms) => {
      const end = Date.now() + ms;
      while (Date.now() < end) {
        if (await g.page.evaluate(async name => (await caches.keys()).includes(name) && (await (await caches.open(name)).keys()).length === 7,
                                  'numberstreet-' + stamp)) return true;
        await sleep(100);
      }
      return false;
    };
    served.root = builds[0].dir;
    await g.page.goto(url);
    await g.ready();
    say('the first build is kept', await arrived(builds[0].stamp, 10000));
    served.root = next;
    await g.page.reload();
    await g.ready();
    const over = await arrived(builds[1].stamp, 15000), got = await kept(builds[1].stamp);
    say('the new build\'s worker keeps the new manifest and icon', over && got.manifest.includes('Number Street!') && got.icon.includes('<!-- new -->'),
        `arrived ${over}, manifest new: ${got.manifest.includes('Number Street!')}, icon new: ${got.icon.includes('<!-- new -->')}`);
    say('no errors in the console', errors.length === 0, errors.join(' | '));
  } catch (e) {
    say('the cases ran', false, String(e));
  } finally {
    await context.close();
    served.root = site;
    for (const b of builds) rmSync(b.dir, { recursive: true, force: true });
  }
}

// Updates where no service worker runs (a browser without one, an address it is not
// allowed on): a plain static server sends no cache headers, so the browser takes a script
// and a WebAssembly of a build made a day ago for fresh for a while; a new build's page
// found with them reloads once, and that load is of one build, at normal speed and with
// the CPU slowed six times.
async function updatesWithoutWorker() {
  const errors = [];
  const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 1, serviceWorkers: 'block' });
  const say = (step, ok, detail) => check(`updates without a worker: ${step}`, ok, detail);
  const builds = [otherBuild('d'.repeat(16), 86400), otherBuild('e'.repeat(16), 10), otherBuild('f'.repeat(16), 5)];
  try {
    const g = await open(context, errors);
    const cdp = await context.newCDPSession(g.page);
    const load = async address => {
      await g.page.goto(address);
      for (let i = 0; ; ++i) {
        try { await g.ready(); break; } catch (e) { if (i) throw e; await g.page.waitForLoadState(); }
      }
      return g.page.evaluate(() => Module.nsBuilds);
    };
    served.root = builds[0].dir;
    let b = await load(`${origin}/index.html`);
    say('the day-old build', b.page === builds[0].stamp && b.script === b.page && b.wasm === b.page, JSON.stringify(b));
    for (const [to, slower, address] of [[builds[1], 1, `${origin}/index.html?fbclid=abc`], [builds[2], 6, `${origin}/`]]) {
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: slower });
      served.root = to.dir;
      b = await load(address);
      say(`an update at ${slower}x CPU: page, script and WebAssembly of the new build`,
          b.page === to.stamp && b.script === to.stamp && b.wasm === to.stamp, JSON.stringify(b));
    }
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    say('no errors in the console', errors.length === 0, errors.join(' | '));
  } catch (e) {
    say('the cases ran', false, String(e));
  } finally {
    await context.close();
    served.root = site;
    for (const b of builds) rmSync(b.dir, { recursive: true, force: true });
  }
}

// A run started from the menu: Play, then the start control; the runs counted reach `runs`.
async function startRun(g, runs) {
  await g.tap('UI/Menu/MainMenuBtns/PlayBtn', true);
  await g.until('UI/PlayPopUp', 'shown', 3000);
  await g.tap('UI/PlayPopUp/StartBtn', true);
  return g.until('Btns.MainStatsRuns', runs, 3000);
}

// The storage fails later on: every write aborts when its transaction commits (as a full
// storage refuses it), or the site's storage is cleared while the game runs. The player is
// told within a few seconds, and the progress is stored once the storage works again.
async function storageLater() {
  const errors = [];
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  const say = (step, ok, detail) => check(`storage later: ${step}`, ok, detail);
  try {
    const g = await open(context, errors, () => {
      // While nsAbortCommits is set, a write goes through its put and fails at the commit.
      const real = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        const req = real.apply(this, args), tx = this.transaction;
        if (window.nsAbortCommits) req.addEventListener('success', () => { try { tx.abort(); } catch (e) {} });
        return req;
      };
    });
    await g.page.goto(url);
    await g.ready();
    await g.page.evaluate(() => { window.nsAbortCommits = true; });
    await startRun(g, '1');
    await g.page.evaluate(() => Module._ns_background());
    say('a write that aborts at its commit shows the notice', await g.until('UI/Menu/SaveNotice/Panel', 'shown', 5000) &&
        (await g.print('UI/Menu/SaveNotice/Panel/Text')).includes("Progress can't be saved"), await g.print('UI/Menu/SaveNotice/Panel/Text'));
    say('nothing was stored', !((await storedRecord(g.page)) || '').includes('StatsRuns\\":1'));
    await g.page.evaluate(() => { window.nsAbortCommits = false; Module._ns_background(); });
    say('the next save point stores the run', !!(await untilStored(g.page, t => t.includes('StatsRuns\\":1'), 15000)));
    say('the notice goes once it is stored', await g.until('UI/Menu/SaveNotice/Panel', 'hidden', 3000));

    // The site's storage cleared while the game runs (the run goes on): the connection the
    // page had is closed; the next save point opens a new one and stores the progress again.
    const cdp = await context.newCDPSession(g.page);
    await cdp.send('Storage.clearDataForOrigin', { origin, storageTypes: 'indexeddb' });
    say('the storage is empty', (await storedRecord(g.page)) === null);
    await g.page.evaluate(() => Module._ns_background());
    const again = await untilStored(g.page, t => t.includes('StatsRuns\\":1'), 15000);
    say('after the storage is cleared, the next save point stores the progress', !!again && again.includes('StatsRuns\\":1'), again);
    // A write still under way as the storage was cleared fails and shows the notice; the game
    // hears of the save that lasted at its next frame, and the notice goes then.
    say('and no notice', await g.until('UI/Menu/SaveNotice/Panel', 'hidden', 3000), await g.print('UI/Menu/SaveNotice/Panel/Text'));
    await g.page.reload();
    await g.ready();
    say('a reload finds the run', await g.until('Btns.MainStatsRuns', '1', 15000), await g.print('Btns.MainStatsRuns'));
    say('no errors in the console', errors.length === 0, errors.join(' | '));
  } catch (e) {
    say('the cases ran', false, String(e));
  } finally {
    await context.close();
  }
}

// The browser takes the page's GL context back and gives it again, as a phone short of memory
// or a call that sent the page to the background does: on the menu, in the shop, in a run and
// with a pop-up open the picture after is the one before, pixel for pixel (the game's steps
// held for the two pictures), and the run, its score and the saved progress are as they were.
// A context lost and not given back leaves the page waiting (no step, no tap on what cannot be
// seen, no error), and one given back later brings the picture back all the same.
async function contextLoss() {
  const errors = [];
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  const say = (step, ok, detail) => check(`a lost GL context: ${step}`, ok, detail);
  try {
    const g = await open(context, errors);
    await g.page.goto(url);
    await g.ready();
    // The page's own hearing of the events: whether the game let the browser give a context back.
    await g.page.evaluate(() => {
      window.nsGl = { lost: 0, restored: 0, prevented: 0 };
      Module.canvas.addEventListener('webglcontextlost', e => { ++nsGl.lost; if (e.defaultPrevented) ++nsGl.prevented; });
      Module.canvas.addEventListener('webglcontextrestored', () => ++nsGl.restored);
    });
    const frames = n => g.page.evaluate(n => new Promise(done => { const f = () => --n > 0 ? requestAnimationFrame(f) : done(); requestAnimationFrame(f); }), n);
    const hold = on => g.page.evaluate(on => Module._ns_hold(on), on ? 1 : 0);
    const gl = () => g.page.evaluate(() => ({ ...nsGl, isLost: Module.canvas.getContext('webgl').isContextLost() }));
    const lose = async () => {
      const was = (await gl()).lost;
      await g.page.evaluate(() => { window.nsLoser = Module.canvas.getContext('webgl').getExtension('WEBGL_lose_context'); nsLoser.loseContext(); });
      await g.page.waitForFunction(n => nsGl.lost > n, was, { timeout: 5000 });
      await frames(2);  // frames that must make no GL call and fail nothing
    };
    const restore = async () => {
      const was = (await gl()).restored;
      await g.page.evaluate(() => nsLoser.restoreContext());
      await g.page.waitForFunction(n => nsGl.restored > n, was, { timeout: 5000 });
      await frames(2);
    };
    // Pixels of two pictures more than 2 levels apart in a colour.
    const differing = (a, b) => {
      if (a.width !== b.width || a.height !== b.height) return a.width * a.height;
      let n = 0;
      for (let y = 0; y < a.height; ++y)
        for (let x = 0; x < a.width; ++x) {
          const p = a.at(x, y), q = b.at(x, y);
          if (Math.abs(p[0] - q[0]) > 2 || Math.abs(p[1] - q[1]) > 2 || Math.abs(p[2] - q[2]) > 2) ++n;
        }
      return n;
    };
    const lostAndBack = async (where, button, between) => {
      await g.settled();
      await hold(true);
      await frames(2);
      const tag = where.replace(/[^a-z0-9]+/gi, '-');
      const before = await g.shot(`gl-${tag}-before`);
      const fields = ['Gameplay.Score', 'Btns.MainStatsRuns', 'runner.x', 'runner.z', 'Gameplay.Gamecoins'];
      const kept = await Promise.all(fields.map(g.print));
      await lose();
      if (between) await between();
      await restore();
      const after = await g.shot(`gl-${tag}-after`);
      const n = differing(before, after);
      say(`${where}: the picture after is the one before`, n === 0, `${n} pixels differ`);
      if (button) {  // and it is the game's picture, not an empty one twice
        const d = await g.drawn(button);
        say(`${where}: ${button.split('/').pop()} is drawn where the game says`, d.ok, d.detail);
      }
      const now = await Promise.all(fields.map(g.print));
      say(`${where}: the game is as it was`, now.join() === kept.join(), `${kept.join()} -> ${now.join()}`);
      await hold(false);
    };
    await lostAndBack('menu', 'UI/Menu/MainMenuBtns/PlayBtn');
    await g.tap('UI/Menu/MainMenuBtns/ShopBtn', true);
    await g.until('UI/ShopPopUp', 'shown', 3000);
    await lostAndBack('shop');
    await g.tap('UI/ShopPopUp/CloseBtn', true);
    await g.until('UI/ShopPopUp', 'hidden', 3000);
    say('a run starts', await startRun(g, '1'));
    // Not given back for half a second: the run waits, a tap on the unseen pause control does
    // nothing, and the page lives on; then given back, and the run goes on.
    const where = () => Promise.all(['runner.x', 'runner.z'].map(g.print)).then(v => v.join());
    await lostAndBack('a run, given back after half a second', 'UI/Run/PauseBtn', async () => {
      await hold(false);
      const waiting = await where();
      const c = await g.centre('UI/Run/PauseBtn');
      await g.touch('touchStart', c.x, c.y); await sleep(60); await g.touch('touchEnd', c.x, c.y);
      await sleep(500);
      say('not given back: the run waits and the page lives', await where() === waiting &&
          await g.page.evaluate(() => Module._ns_ready()) === 1 && (await gl()).isLost, `${waiting} -> ${await where()}`);
      say('not given back: a tap on what cannot be seen does nothing', await g.print('UI/Run/PausePopUp') === 'hidden');
      await hold(true);
    });
    // The first frames after a restore upload the whole scene again, slow on a loaded machine,
    // and a runner standing at a corner for its question does not move: the run goes on when
    // the runner moves or its question comes or goes within a few seconds.
    const was = await where(), asking = await g.print('Gameplay.QustionTime');
    let goesOn = false;
    for (let t = 0; t < 60 && !goesOn; ++t) {
      await sleep(100);
      goesOn = await where() !== was || await g.print('Gameplay.QustionTime') !== asking;
    }
    say('the run goes on after', goesOn && await g.print('UI/Menu/MainMenuBtns') === 'hidden',
        `${was} -> ${await where()}, question ${asking} -> ${await g.print('Gameplay.QustionTime')}`);
    // Lost in the middle of the run, the steps going: the browser tells of it in a task of
    // its own, after an animation frame maybe, and the game takes no step in that frame
    // either. Given back with the steps held at once, the picture is the one before.
    {
      await hold(true);
      await frames(2);
      const before = await g.shot('gl-running-before'), at = await where(), lost = (await gl()).lost;
      await g.page.evaluate(() => { Module._ns_hold(0); nsLoser.loseContext(); });
      await g.page.waitForFunction(n => nsGl.lost > n, lost, { timeout: 5000 });
      await sleep(300);
      const restored = (await gl()).restored;
      await g.page.evaluate(() => {
        Module.canvas.addEventListener('webglcontextrestored', () => Module._ns_hold(1), { once: true });
        nsLoser.restoreContext();
      });
      await g.page.waitForFunction(n => nsGl.restored > n, restored, { timeout: 5000 });
      await frames(2);
      const n = differing(before, await g.shot('gl-running-after'));
      say('lost with the steps going: no step until it is given back', n === 0 && await where() === at, `${n} pixels differ, ${at} -> ${await where()}`);
      await hold(false);
    }
    await g.tap('UI/Run/PauseBtn', true);
    say('the pause pop-up opens', await g.until('UI/Run/PausePopUp', 'shown', 3000));
    await lostAndBack('the pause pop-up');
    await g.tap('UI/Run/PausePopUp/ContinueBtn', true);
    say('the pop-up still answers a tap', await g.until('UI/Run/PausePopUp', 'hidden', 3000));
    const events = await gl();
    say('every loss let the browser give the context back', events.lost === 5 && events.prevented === 5 && events.restored === 5,
        JSON.stringify(events));
    await g.page.evaluate(() => Module._ns_background());
    const stored = await untilStored(g.page, t => t.includes('StatsRuns\\":1'), 5000);
    say('the saved progress is kept', !!stored && stored.includes('StatsRuns\\":1'), stored);
    say('no errors in the console', errors.length === 0, errors.join(' | '));
  } catch (e) {
    say('the cases ran', false, String(e));
  } finally {
    await context.close();
  }
}

// The context lost as the game starts, at each moment of it: within the game's own making
// of its context (its shaders then made in a lost one) and in the task after it, before the
// first frame. The game starts and waits, and is drawn once the context is given back.
async function contextLostAtStart() {
  for (const [moment, mode] of [['as its shaders are made', 'at once'], ['before its first frame', 'next task']]) {
    const errors = [];
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    const say = (step, ok, detail) => check(`a GL context lost ${moment}: ${step}`, ok, detail);
    try {
      const g = await open(context, errors, m => {
        const real = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (...args) {
          const c = real.apply(this, args);
          if (this.id === 'canvas' && c && !window.nsLoser) {
            window.nsLoser = c.getExtension('WEBGL_lose_context');
            const lose = () => { nsLoser.loseContext(); setTimeout(() => nsLoser.restoreContext(), 500); };
            if (m === 'at once') lose(); else setTimeout(lose, 0);
          }
          return c;
        };
      }, mode);
      await g.page.goto(url);
      await g.ready();
      await g.page.waitForFunction(() => !Module.canvas.getContext('webgl').isContextLost(), null, { timeout: 5000 });
      const d = await g.drawn('UI/Menu/MainMenuBtns/PlayBtn', `gl-start-${mode.replace(' ', '-')}`);
      say('the menu is drawn once it is given back', d.ok, d.detail);
      say('a run starts', await startRun(g, '1'));
      say('no errors in the console', errors.length === 0, errors.join(' | '));
    } catch (e) {
      say('the cases ran', false, String(e));
    } finally {
      await context.close();
    }
  }
}

// A browser without WebGL: the page says so in its own words, where they can be read, and
// downloads nothing more (no script, no WebAssembly, no service worker).
async function withoutWebGL() {
  const errors = [];
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  const say = (step, ok, detail) => check(`without WebGL: ${step}`, ok, detail);
  try {
    const g = await open(context, errors, () => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : real.call(this, kind, ...rest);
      };
    });
    const asked = [];
    g.page.on('request', r => asked.push(new URL(r.url()).pathname));
    await g.page.goto(url);
    await g.page.waitForLoadState('load');
    await sleep(200);
    const shown = await g.page.evaluate(() => ({ text: document.getElementById('message').innerText,
      visible: getComputedStyle(document.getElementById('message')).display !== 'none' }));
    say('the page says so', shown.visible && shown.text.includes('This browser cannot show the game: WebGL is not available.'),
        JSON.stringify(shown));
    // Light words on the page's dark colour, not on the canvas's sky.
    const img = await g.shot('without-webgl'), corner = img.at(4, 4);
    say('on a dark ground', corner[0] + corner[1] + corner[2] < 200, String(corner));
    const game = asked.filter(p => /numberstreet|sw\.js/.test(p));
    say('nothing of the game is downloaded', game.length === 0, asked.join(' '));
    say('no errors in the console', errors.length === 0, errors.join(' | '));
  } catch (e) {
    say('the cases ran', false, String(e));
  } finally {
    await context.close();
  }
}

// The build stamp is a hash of every file the service worker keeps as it is shipped: the
// stamp made again from the linked files is the site's, and a change to any one of them,
// the page's and the worker's shortened text included, gives another stamp.
function stampOfShippedFiles() {
  const say = (step, ok, detail) => check(`the build stamp: ${step}`, ok, detail);
  const linked = join(site, '..', 'linked');
  const stampOf = dir => readFileSync(join(dir, 'index.html'), 'utf8').match(/const BUILD ?= ?['"]([0-9a-f]{16})['"]/)[1];
  const tool = new URL('../../web/StampBuild.mjs', import.meta.url).pathname;
  const kept = readFileSync(join(site, 'sw.js'), 'utf8').match(/FILES\s*=\s*\[([^\]]*)\]/)[1].match(/\.\/[^'"]+/g).map(f => f.slice(2));
  const dir = mkdtempSync(join(tmpdir(), 'ns-stamp-'));
  try {
    const stamp = (change) => {
      rmSync(dir, { recursive: true, force: true });
      cpSync(site, join(dir, 'site'), { recursive: true });
      cpSync(linked, join(dir, 'linked'), { recursive: true });
      if (change) change(dir);
      execSync(`${JSON.stringify(process.execPath)} ${JSON.stringify(tool)} ${JSON.stringify(join(dir, 'linked'))} ${JSON.stringify(join(dir, 'site'))}`);
      return stampOf(join(dir, 'site'));
    };
    const own = stampOf(site);
    say('made again from the linked files, the site\'s', stamp() === own, `${stamp()} for ${own}`);
    // The stamped files as the link and the shortening left them; the others as the site has them.
    const where = f => ['index.html', 'sw.js', 'numberstreet.js', 'numberstreet.wasm'].includes(f) ? 'linked' : 'site';
    const changes = [...new Set(['sw.js', ...kept])].map(f => [`a byte of ${f}`, d => {
      const p = join(d, where(f), f), b = readFileSync(p);
      b[b.length >> 1] ^= 1;
      writeFileSync(p, b);
    }]);
    // A shortening that writes the same script otherwise: a space more in the page's script.
    changes.push(['the page shortened otherwise', d => {
      const p = join(d, 'linked', 'index.html');
      writeFileSync(p, readFileSync(p, 'utf8').replace('<script>', '<script> '));
    }]);
    const same = changes.filter(([, change]) => stamp(change) === own).map(([what]) => what);
    say('a change to any shipped file gives another stamp', kept.length >= 6 && same.length === 0,
        `the same stamp after: ${same.join(', ')} (kept: ${kept.join(' ')})`);
  } catch (e) {
    say('the cases ran', false, String(e));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// Privacy and Rate us open their pages in a new tab that cannot reach back to the game.
async function links() {
  const errors = [];
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  await context.route('https://example.org/**', route => route.fulfill({ status: 200, contentType: 'text/html', body: '<p>ok</p>' }));
  const say = (step, ok, detail) => check(`links: ${step}`, ok, detail);
  try {
    // Every attempt to cancel a touch that cannot be cancelled is counted (the browser says
    // so on the console only for a real finger's touches).
    const g = await open(context, errors, () => {
      window.nsUncancelable = 0;
      const real = Event.prototype.preventDefault;
      Event.prototype.preventDefault = function () { if (this instanceof TouchEvent && !this.cancelable) ++window.nsUncancelable; return real.call(this); };
    });
    await g.page.goto(url);
    await g.ready();
    // A tap whose touches cannot be cancelled (as when the browser has begun to scroll with
    // them) still taps, and nothing says on the console that it tried to cancel them.
    await g.settled();
    const at = await g.centre('UI/Menu/settingsBtn');
    await g.page.evaluate(({ x, y }) => {
      const c = Module.canvas;
      const touch = () => new Touch({ identifier: 7, target: c, clientX: x, clientY: y });
      c.dispatchEvent(new TouchEvent('touchstart', { cancelable: false, bubbles: true, touches: [touch()], changedTouches: [touch()] }));
      return new Promise(done => setTimeout(() => {
        c.dispatchEvent(new TouchEvent('touchend', { cancelable: false, bubbles: true, touches: [], changedTouches: [touch()] }));
        done();
      }, 80));
    }, at);
    say('a tap of touches that cannot be cancelled taps', await g.until('UI/SettingsPopUp', 'shown', 3000));
    say('and nothing tries to cancel them', await g.page.evaluate(() => window.nsUncancelable) === 0,
        `${await g.page.evaluate(() => window.nsUncancelable)} attempts`);
    await g.tap('UI/SettingsPopUp/CloseBtn', true);
    await g.until('UI/SettingsPopUp', 'hidden', 3000);
    for (const [button, want] of [['PrivacyBtn', /privacy/], ['RateUsBtn', /store/]]) {
      await g.tap('UI/Menu/settingsBtn', true);
      say('the settings open', await g.until('UI/SettingsPopUp', 'shown', 3000));
      await g.tap(`UI/SettingsPopUp/${button}`, true);
      // A grown-up's check first: the product typed on the keypad.
      say(`${button} asks a grown-up first`, await g.until('UI/ParentalGate', 'shown', 3000));
      const [a, b] = JSON.parse(await g.print('UI/ParentalGate/Question')).match(/\d+/g).map(Number);
      for (const digit of String(a * b)) await g.tap(`UI/ParentalGate/Key${digit}`, true);
      const opened = context.waitForEvent('page', { timeout: 5000 }).catch(() => null);
      await g.tap('UI/ParentalGate/OkBtn', true);
      const tab = await opened;
      if (!say(`${button} opens a tab`, !!tab)) continue;
      await tab.waitForLoadState();
      say(`${button} opens its page in a new tab`, want.test(tab.url()), tab.url());
      say(`${button}'s tab cannot reach the game`, await tab.evaluate(() => window.opener === null));
      await tab.close();
      await g.tap('UI/SettingsPopUp/CloseBtn', true);
      await g.until('UI/SettingsPopUp', 'hidden', 3000);
    }
    say('no errors in the console', errors.length === 0, errors.join(' | '));
  } catch (e) {
    say('the link cases ran', false, String(e));
  } finally {
    await context.close();
  }
}

try {
  for (const r of rows) if ((!only || only.some(o => r.name.includes(o))) && inLane(r.lane || 'pixels')) await row(r);
  if ((!only || only.includes('storage')) && inLane('storage')) await storageFaults();
  if ((!only || only.includes('storage')) && inLane('storage')) await storageLater();
  if ((!only || only.includes('landscape')) && inLane('storage')) await landscape();
  if ((!only || only.includes('links')) && inLane('storage')) await links();
  if ((!only || only.includes('context')) && inLane('pages')) await contextLoss();
  if ((!only || only.includes('context')) && inLane('pages')) await contextLostAtStart();
  if ((!only || only.includes('webgl')) && inLane('pages')) await withoutWebGL();
  if ((!only || only.includes('stamp')) && inLane('pages')) stampOfShippedFiles();
  if ((!only || only.includes('updates')) && inLane('pages')) await updates();
  if ((!only || only.includes('updates')) && inLane('pages')) await updatesWithoutWorker();
  if ((!only || only.includes('updates') || only.includes('unstamped')) && inLane('pages')) await updatesOfUnstamped();
} catch (e) {
  check('the browser test ran', false, String(e));
} finally {
  await browser.close();
  await stopServer().catch(() => {});
}
const passed = results.filter(Boolean).length;
console.log(`${passed} passed, ${results.length - passed} failed`);
process.exit(passed === results.length ? 0 : 1);
