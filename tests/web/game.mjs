// The game in a real browser (Debian's chromium, headless, WebGL through SwiftShader),
// driven as a phone's player drives it: touches on the canvas. It loads the page, starts a
// run, swipes, answers a question, reaches the end screen, reloads and finds the progress
// kept, and fails on any error in the browser's console.
import { chromium } from 'playwright-core';
import { spawn, execSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import net from 'node:net';

const site = process.argv[2];
const results = [];
const check = (name, ok, detail = '') => { results.push(ok); console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${ok ? '' : ' ' + detail}`); };
const sleep = ms => new Promise(r => setTimeout(r, ms));

function freePort() {
  return new Promise(resolve => { const s = net.createServer(); s.listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => resolve(p)); }); });
}
function browserPath() {
  if (process.env.CHROMIUM && existsSync(process.env.CHROMIUM)) return process.env.CHROMIUM;
  return execSync('command -v chromium || command -v chromium-browser', { shell: '/bin/sh' }).toString().trim();
}

const port = await freePort();
const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', site], { stdio: 'ignore' });
await sleep(800);
const browser = await chromium.launch({
  executablePath: browserPath(),
  args: ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--no-first-run'],
});
const errors = [];
try {
  const context = await browser.newContext({ viewport: { width: 405, height: 720 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  page.on('console', m => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', e => errors.push(String(e)));
  const cdp = await context.newCDPSession(page);

  // The calm city: the test answers questions but does not dodge obstacles.
  const url = `http://127.0.0.1:${port}/index.html?scene=city-calm`;
  const ready = async () => page.waitForFunction(() => window.Module && Module.calledRun && Module._ns_ready && Module._ns_ready() === 1, null, { timeout: 30000 });
  const print = name => page.evaluate(n => Module.ccall('ns_print', 'string', ['string'], [n]), name);
  // A button's centre in CSS pixels of the page.
  const centre = async path => page.evaluate(p => {
    const [x0, y0, x1, y1] = Module.ccall('ns_button_rect', 'string', ['string'], [p]).split(' ').map(Number);
    const c = Module.canvas, r = c.getBoundingClientRect();
    return { x: r.left + ((x0 + x1) / 2) * r.width / c.width, y: r.top + (1 - (y0 + y1) / 2 / c.height) * r.height };
  }, path);
  const touch = async (type, x, y) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y }] });
  const tap = async path => { const c = await centre(path); await touch('touchStart', c.x, c.y); await sleep(60); await touch('touchEnd', c.x, c.y); await sleep(120); };
  const until = async (name, value, ms) => { const end = Date.now() + ms; while (Date.now() < end) { if (await print(name) === value) return true; await sleep(50); } return false; };

  const t0 = Date.now();
  await page.goto(url);
  await ready();
  const menuMs = Date.now() - t0;
  check('the menu is up', await print('UI/Menu/MainMenuBtns') === 'shown');
  console.log(`menu_interactive_ms=${menuMs}`);
  const shot = await page.screenshot();
  check('the menu is drawn', shot.length > 30000, `${shot.length} bytes`);

  await tap('UI/Menu/MainMenuBtns/PlayBtn');
  check('the play pop-up opens on a tap', await until('UI/PlayPopUp', 'shown', 3000));
  await tap('UI/PlayPopUp/StartBtn');
  check('a tap starts a run', await until('UI/Menu/MainMenuBtns', 'hidden', 3000));
  check('the run counted', await until('Btns.MainStatsRuns', '1', 3000));

  // A swipe to the right: pressed, dragged and released more than 150 device pixels away.
  const mid = await centre('UI/Run/PauseBtn');
  const box = await page.evaluate(() => { const r = Module.canvas.getBoundingClientRect(); return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; });
  await touch('touchStart', box.x, box.y); await sleep(50);
  await touch('touchMove', box.x + 60, box.y); await sleep(50);
  await touch('touchMove', box.x + 120, box.y); await sleep(50);
  await touch('touchEnd', box.x + 120, box.y);
  check('a swipe asks for a lane change', await until('MovmentBtns.MoveRightNow', 'true', 1500));
  void mid;

  const fps = await page.evaluate(() => new Promise(done => {
    let n = 0; const t0 = performance.now();
    const step = () => { ++n; if (performance.now() - t0 < 2000) requestAnimationFrame(step); else done(n / 2); };
    requestAnimationFrame(step);
  }));
  console.log(`run_frames_per_second=${fps.toFixed(1)}`);
  check('a question opens', await until('Gameplay.QustionTime', 'true', 25000));
  await sleep(400);
  const left = JSON.parse(await print('UI/Run/QustionPopUp/LeftAnswerBtn/LeftSentence'));
  const right = JSON.parse(await print('UI/Run/QustionPopUp/RightAnswerBtn/RightSentence'));
  const holds = s => { const m = s.match(/^(\d+)(?: ([-+X]) (\d+)|% of (\d+)) = (\d+)$/); if (!m) return false;
    if (m[4]) return Number(m[1]) * Number(m[4]) === 100 * Number(m[5]);
    const a = Number(m[1]), b = Number(m[3]); return (m[2] === '+' ? a + b : m[2] === '-' ? a - b : a * b) === Number(m[5]); };
  check('one sentence is true', holds(left) !== holds(right), `${left} / ${right}`);
  const before = await print('Btns.MainStatsCorrectAnswers');
  await tap(holds(right) ? 'UI/Run/QustionPopUp/RightAnswerBtn' : 'UI/Run/QustionPopUp/LeftAnswerBtn');
  check('the answer closes the question', await until('Gameplay.QustionTime', 'false', 2000));
  check('the true side runs on', await until('Btns.MainStatsCorrectAnswers', String(Number(before) + 1), 6000));
  const question = await page.screenshot();
  check('the run is drawn', question.length > 30000);

  // The next question is left to run out: the end screen.
  check('the run ends on the end screen', await until('UI/Run/LoseScreenPopUp', 'shown', 40000));
  const atEnd = await print('Btns.MainStatsCorrectAnswers');
  await sleep(300);

  await page.reload();
  await ready();
  check('a reload keeps the progress', await until('Btns.MainStatsRuns', '1', 5000), await print('Btns.MainStatsRuns'));
  check('a reload keeps the right answers', (await print('Btns.MainStatsCorrectAnswers')) === atEnd);
  const replay = await page.evaluate(() => { try { return FS.readFile('/save/replays/replay-1.txt', { encoding: 'utf8' }); } catch (e) { return ''; } });
  check('the run was kept as a replay', replay.startsWith('numberstreet-replay 1') && replay.includes('scene city-calm'));
  check('no errors in the console', errors.length === 0, errors.join(' | '));
} catch (e) {
  check('the browser test ran', false, String(e));
} finally {
  await browser.close();
  server.kill();
}
const passed = results.filter(Boolean).length;
console.log(`${passed} passed, ${results.length - passed} failed`);
process.exit(passed === results.length ? 0 : 1);
