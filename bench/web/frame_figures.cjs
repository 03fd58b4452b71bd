// The web page's frame figures in headless Chromium at 540×960, with the art drawn from pictures and,
// for comparison, as shapes every frame ("pictures": false, given to the page as its settings file):
//   node bench/web/frame_figures.cjs PAGE_URL [LEVEL_INDEX] [STEADY_SECONDS]   (defaults 18 and 10)
// PAGE_URL is the page as scripts/serve-web.sh serves it (page and services on one origin).
// Game work is the time inside each animation-frame callback the page asks for (the game's main
// loop: its update, drawing and WebGL calls on the main thread), timed by a wrapper put round
// requestAnimationFrame before the page's scripts run; the browser's own compositing and the GL
// process are outside it. Frame lengths are the gaps between the browser's animation frames,
// watched by a callback of this script's own (not counted as game work). Prints one line per
// figure and a JSON summary; the figures are measurements of a shared machine, not checks.
'use strict';

const puppeteer = require(process.env.COORAVEL_PUPPETEER || 'puppeteer-core');

const [pageUrl, levelArg, steadyArg] = process.argv.slice(2);
const kLevel = Number(levelArg || 18);
const kSteadySeconds = Number(steadyArg || 10);
const kSettle = 3000;  // ms after the level's first seeds, for its pictures to be made
const kArgs = '?arg=--fixed-dt&arg=0.016666667&arg=--verbose';
const kForm = 'IDVerificantion/Screen/Form/';
const kAdult = {name: '测试', number: '110105199003071239'};

const {sleep, drive, pollState} = require('../../web/page_driver.cjs');

// Runs in the page before its own scripts: times every animation-frame callback and keeps the
// browser's frame times through a callback of its own on the real requestAnimationFrame.
function instrument() {
  const raf = window.requestAnimationFrame.bind(window);
  window.cooravelWork = [];  // [performance.now() at the start, ms inside the callback]
  // [when this script's callback ran, ms since it ran in the frame before, the same between the
  // browser's frame times]: a frame whose callbacks run long may still be given a frame time from
  // before they began, so its length is read from the clock too.
  window.cooravelGaps = [];
  window.requestAnimationFrame = (callback) => raf((t) => {
    const start = performance.now();
    try {
      callback(t);
    } finally {
      if (window.cooravelWork.length < 200000) window.cooravelWork.push([start, performance.now() - start]);
    }
  });
  let last = 0;
  let lastRan = 0;
  const tick = (t) => {
    const ran = performance.now();
    if (last && window.cooravelGaps.length < 200000) window.cooravelGaps.push([ran, ran - lastRan, t - last]);
    last = t;
    lastRan = ran;
    raf(tick);
  };
  raf(tick);
}

async function waitFor(page, what, test, seconds) {
  const {state, held} = await pollState(page, test, seconds);
  if (held) return state;
  throw new Error(what + ': not seen; last state ' + JSON.stringify(state).slice(0, 300));
}

const now = (page) => page.evaluate(() => performance.now());

// Mean, worst and the 99th percentile of the callbacks (and frame gaps) in [from, to).
async function figures(page, from, to) {
  return page.evaluate((a, b) => {
    const pick = (list, i = 1) => list.filter((e) => e[0] >= a && e[0] < b).map((e) => e[i]);
    const sum = (xs) => xs.reduce((s, x) => s + x, 0);
    const p99 = (xs) => xs.slice().sort((x, y) => x - y)[Math.floor(xs.length * 0.99)] || 0;
    const work = pick(window.cooravelWork);
    const gaps = pick(window.cooravelGaps);
    return {frames: work.length, meanMs: sum(work) / Math.max(1, work.length), worstMs: Math.max(0, ...work),
      p99Ms: p99(work), over3Ms: work.filter((w) => w > 3).length, fps: gaps.length / ((b - a) / 1000),
      longestFrameMs: Math.max(0, ...gaps), longestFrameTimeGapMs: Math.max(0, ...pick(window.cooravelGaps, 2))};
  }, from, to);
}

async function openPage(browser, pictures, args) {
  const page = await browser.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('page error: ' + e));
  // Every load goes to the server (no offline copy), so the settings file below is what the page reads.
  await page.setBypassServiceWorker(true);
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (!pictures && new URL(request.url()).pathname.endsWith('/cooravel-config.json')) {
      request.respond({status: 200, contentType: 'application/json', body: '{"pictures": false}'});
    } else {
      request.continue();
    }
  });
  await page.evaluateOnNewDocument(instrument);
  await page.goto(pageUrl + args, {waitUntil: 'domcontentloaded'});
  return {page, lines};
}

// A level played by no one for a while: the game's work a frame, steady.
async function steadyLevel(browser, pictures) {
  const {page, lines} = await openPage(browser, pictures, `${kArgs}&arg=--level&arg=${kLevel}`);
  await waitFor(page, `level index ${kLevel} starts`, (s) => s.level && s.level.levelNumber === kLevel &&
      (s.level.seeds || []).length > 0, 90);
  await sleep(kSettle);
  const from = await now(page);
  await sleep(kSteadySeconds * 1000);
  const result = await figures(page, from, await now(page));
  result.renderLines = lines.filter((l) => /render: /.test(l));
  await page.close();
  return result;
}

// The identity stored through the form, then a reload: the longest frame from the health notice to
// the start screen, as a returning player sees it.
async function sceneChange(browser, pictures) {
  const {page, lines} = await openPage(browser, pictures, kArgs);
  await waitFor(page, 'the identity form', (s) => s.scene === 'Identity', 90);
  await drive(page, {op: 'step', seconds: 3.5});  // past the health notice
  await drive(page, {op: 'type', path: kForm + 'NameInput', text: kAdult.name});
  await drive(page, {op: 'type', path: kForm + 'IdInput', text: kAdult.number});
  await drive(page, {op: 'click', path: kForm + 'Confirm'});
  await waitFor(page, 'the identity is accepted', (s) => s.scene !== 'Identity', 60);
  await waitFor(page, 'the start screen', (s) => (s.panels || []).includes('StartScreen'), 30);
  await page.evaluate(() => window.cooravelStorageIdle());
  await page.reload({waitUntil: 'domcontentloaded'});
  await waitFor(page, 'the health notice after the reload', (s) => s.scene === 'Identity', 90);
  const noticeAt = await now(page);
  await waitFor(page, 'the start screen after the reload', (s) => (s.panels || []).includes('StartScreen'), 60);
  await sleep(1000);
  // From a tenth of a second after the notice is seen (its own first frames are the page's loading).
  const result = await figures(page, noticeAt + 100, await now(page));
  result.errors = lines.filter((l) => /^page error|\[error\]/.test(l));
  await page.close();
  return result;
}

async function main() {
  const summary = {level: kLevel, steadySeconds: kSteadySeconds};
  for (const pictures of [true, false]) {
    const browser = await puppeteer.launch({
      executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
      headless: true,
      defaultViewport: {width: 540, height: 960},
      args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--window-size=540,960'],
    });
    const mode = pictures ? 'pictures' : 'shapes';
    try {
      const steady = await steadyLevel(browser, pictures);
      console.log(`web ${mode}: level index ${kLevel}, ${steady.frames} frames in ${kSteadySeconds} s ` +
          `(${steady.fps.toFixed(1)} fps): game work ${steady.meanMs.toFixed(2)} ms mean, ` +
          `${steady.p99Ms.toFixed(2)} ms 99th percentile, ${steady.worstMs.toFixed(1)} ms worst, ` +
          `${steady.over3Ms} over 3 ms; longest frame ${steady.longestFrameMs.toFixed(1)} ms`);
      for (const l of steady.renderLines) console.log(`web ${mode}:   ${l}`);
      const change = await sceneChange(browser, pictures);
      console.log(`web ${mode}: health notice to start screen: longest frame ${change.longestFrameMs.toFixed(1)} ms ` +
          `(${change.longestFrameTimeGapMs.toFixed(1)} ms between the browser's frame times), ` +
          `longest game work ${change.worstMs.toFixed(1)} ms (${change.frames} frames)`);
      for (const l of change.errors) console.log(`web ${mode}:   ${l}`);
      summary[mode] = {steady, sceneChange: change};
    } finally {
      await browser.close();
    }
  }
  console.log(JSON.stringify(summary));
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
