// What a frame costs the page, in headless chromium with SwiftShader (which fills pixels in
// the GPU process, so the page's own time is the game's side): a phone of 412 x 915 at pixel
// ratio 1, the CPU as it is and slowed 4 times (a low-end phone). For each: the time from
// loading the page to the interactive menu, and the animation-frame callback's time (median
// and 90th percentile over two seconds, and the share of them the game's callback took) on
// the menu and in a run, with the draw calls of the last frame. Figures printed, never
// asserted: not a test. Run by scripts/web-figures.sh.
import { chromium } from 'playwright-core';
import { spawn, execSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import net from 'node:net';

const site = process.argv[2];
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
const url = `http://127.0.0.1:${port}/index.html?scene=city`;

// Every animation-frame callback of the page timed, from its start to its end.
const timing = () => {
  window.nsCallbacks = [];
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = cb => raf(t => { const s = performance.now(); try { cb(t); } finally { window.nsCallbacks.push(performance.now() - s); } });
};

const pct = (a, p) => { const s = [...a].sort((x, y) => x - y); return s.length ? s[Math.min(s.length - 1, Math.floor(p * s.length))] : NaN; };

async function measure(page) {
  await page.evaluate(() => { window.nsCallbacks = []; });
  await sleep(2000);
  const c = await page.evaluate(() => window.nsCallbacks);
  const draws = await page.evaluate(() => Module.ccall('ns_print', 'string', ['string'], ['renderer.draw_calls']));
  return { median: pct(c, 0.5), p90: pct(c, 0.9), frames: c.length, draws };
}

// A first visit, untimed, in a context of its own (no cache shared): chromium starts its GPU
// process and compilers then, which a phone's browser that is already running has done, and
// which made the first timed start twice as long as the next.
{
  const context = await browser.newContext({ viewport: { width: 412, height: 915 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.calledRun && Module._ns_ready && Module._ns_ready() === 1, null, { timeout: 60000 });
  await context.close();
}

for (const slow of [1, 4]) {
  const context = await browser.newContext({ viewport: { width: 412, height: 915 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  await page.addInitScript(timing);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: slow });
  const t0 = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.calledRun && Module._ns_ready && Module._ns_ready() === 1, null, { timeout: 60000 });
  const interactive = Date.now() - t0;
  await sleep(1000);
  const menu = await measure(page);
  const tap = async path => {
    await page.waitForFunction(() => Module.ccall('ns_print', 'string', ['string'], ['screen.settled']) === 'true', null, { timeout: 10000 }).catch(() => {});
    const [x0, y0, x1, y1] = (await page.evaluate(p => Module.ccall('ns_button_rect', 'string', ['string'], [p]), path)).split(' ').map(Number);
    const c = await page.evaluate(({ x0, y0, x1, y1 }) => {
      const cv = Module.canvas, r = cv.getBoundingClientRect();
      return { x: r.left + ((x0 + x1) / 2) * r.width / cv.width, y: r.top + (1 - (y0 + y1) / 2 / cv.height) * r.height };
    }, { x0, y0, x1, y1 });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: c.x, y: c.y }] });
    await sleep(80);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await sleep(400);
  };
  await tap('UI/Menu/MainMenuBtns/PlayBtn');
  await tap('UI/PlayPopUp/StartBtn');
  await sleep(1000);
  const running = await page.evaluate(() => Module.ccall('ns_print', 'string', ['string'], ['UI/Menu/MainMenuBtns'])) === 'hidden';
  const run = await measure(page);
  const f = x => x.toFixed(2);
  console.log(`figures cpu_slowdown=${slow} menu_interactive_ms=${interactive} ` +
              `menu_callback_ms_median=${f(menu.median)} menu_callback_ms_p90=${f(menu.p90)} menu_frames_2s=${menu.frames} menu_draw_calls=${menu.draws} ` +
              `run_callback_ms_median=${f(run.median)} run_callback_ms_p90=${f(run.p90)} run_frames_2s=${run.frames} run_draw_calls=${run.draws} running=${running}`);
  await context.close();
}
await browser.close();
server.kill();
