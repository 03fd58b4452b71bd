// Plays the web game in headless Chromium through the page's driver function:
//   node web/test_page.cjs PAGE_DIR SERVICES_URL SCREENSHOT_DIR PROFILE_DIR
// Serves PAGE_DIR on 127.0.0.1 with a settings file naming the reference services, passes the
// identity form, wins level index 0, reloads and checks that the progress was kept, and checks the
// pixels of a screenshot at each stage. Prints one line per check and "N passed, M failed".
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const puppeteer = require(process.env.COORAVEL_PUPPETEER || 'puppeteer-core');

const [pageDir, servicesUrl, shotDir, profileDir] = process.argv.slice(2);
const kAdult = {name: '测试', number: '110105199003071239'};
const kForm = 'IDVerificantion/Screen/Form';
// What a won level and a passed form leave in the stored settings.
const kProgressKeys = ['lastLevelUnlocked', 'stars', 'PlayerIdCard', 'PlayerName'];
const kTypes = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json'};

let passed = 0;
let failed = 0;
function check(ok, what, detail) {
  if (ok) {
    passed++;
    console.log('ok   ' + what);
  } else {
    failed++;
    console.log('FAIL ' + what + (detail ? ': ' + detail : ''));
  }
  return ok;
}

function serve() {
  const config = JSON.stringify({identity_server: servicesUrl, record_server: servicesUrl,
    time_server: servicesUrl, switch_server: servicesUrl});
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '');
    if (name === 'cooravel-config.json') {
      res.writeHead(200, {'Content-Type': kTypes['.json']});
      res.end(config);
      return;
    }
    const file = path.join(path.resolve(pageDir), path.normalize(name));
    if (!file.startsWith(path.resolve(pageDir)) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// One driver request through the page's function; the reply line parsed.
async function drive(page, request) {
  return JSON.parse(await page.evaluate((line) => window.cooravelDriver(line), JSON.stringify(request)));
}

// Waits (in real time: the browser runs the frames and delivers the replies) for a state.
async function waitFor(page, what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  let state = {};
  while (Date.now() < end) {
    try {
      state = await drive(page, {op: 'state'});
      if (state.ok && test(state)) return state;
    } catch (e) {
      state = {error: String(e)};  // the page is still loading
    }
    await sleep(100);
  }
  check(false, what, 'last state ' + JSON.stringify(state).slice(0, 300));
  return null;
}

// Colour statistics of a screenshot, decoded by the browser itself.
async function pixels(browser, png) {
  const page = await browser.newPage();
  const stats = await page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const rgba = context.getImageData(0, 0, image.width, image.height).data;
    const counts = new Map();
    let lit = 0;
    for (let i = 0; i < rgba.length; i += 4) {
      if (rgba[i] + rgba[i + 1] + rgba[i + 2] > 60) lit++;
      const key = (rgba[i] >> 4) << 8 | (rgba[i + 1] >> 4) << 4 | (rgba[i + 2] >> 4);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    let dominant = 0;
    counts.forEach((n, key) => { if (n > (counts.get(dominant) || 0)) dominant = key; });
    const side = (Math.floor(image.height / 2) * image.width + 8) * 4;  // beside the middle of the left edge
    return {width: image.width, height: image.height, lit: lit / (rgba.length / 4), colours: counts.size,
      side: [rgba[side], rgba[side + 1], rgba[side + 2]],
      dominant: [(dominant >> 8) * 17, ((dominant >> 4) & 15) * 17, (dominant & 15) * 17]};
  }, png.toString('base64'));
  await page.close();
  return stats;
}

// A screenshot of the tab, saved and checked: the game must have drawn a picture, not a blank.
async function screenshot(browser, page, name, minLit = 0.5) {
  const png = Buffer.from(await page.screenshot({type: 'png'}));
  fs.writeFileSync(path.join(shotDir, name + '.png'), png);
  const s = await pixels(browser, png);
  check(s.lit > minLit && s.colours >= 12, 'screenshot ' + name + ' shows the game',
      `${Math.round(s.lit * 100)}% lit, ${s.colours} colours`);
  return s;
}

// Plays the running level as the desktop scripts do: a peck whenever the seed under the beak is
// worth it, a frame at a time, many frames per call into the page.
async function winLevel(page) {
  for (let round = 0; round < 60; round++) {
    const outcome = await page.evaluate(() => {
      const send = (r) => JSON.parse(window.cooravelDriver(JSON.stringify(r)));
      for (let i = 0; i < 200; i++) {
        const state = send({op: 'state'});
        if ((state.panels || []).includes('FinalScreen')) return {done: true, state};
        const level = state.level || {};
        const worth = (level.seeds || []).some((s) => s.underBeak && s.opened && (s.type !== 1 || s.state === 2));
        if (worth || (level.paused && i % 40 === 39)) {
          send({op: 'key', key: 'Space', action: 'press'});
        } else {
          send({op: 'step', frames: 1});
        }
      }
      return {done: false};
    });
    if (outcome.done) return outcome.state;
    await sleep(1);  // lets the browser draw a frame between rounds
  }
  return null;
}

async function main() {
  const server = await serve();
  const url = `http://127.0.0.1:${server.address().port}/cooravel.html?arg=--fixed-dt&arg=0.016666667`;
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profileDir,
    defaultViewport: {width: 540, height: 960},
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--window-size=540,960'],
  });
  const errors = [];
  try {
    const page = await browser.newPage();
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => {
      if (process.env.COORAVEL_WEB_VERBOSE) console.log('page: ' + m.text());
    });
    await page.goto(url, {waitUntil: 'load'});

    const start = await waitFor(page, 'the game starts on the identity form', (s) => s.scene === 'Identity', 60);
    if (!start) return;
    check(true, 'the game starts on the identity form');
    // The health notice covers the form for its first seconds of game time.
    await drive(page, {op: 'step', seconds: 3.5});
    await sleep(500);
    const form = await screenshot(browser, page, 'identity');
    // Browsers keep a page's sound suspended until a gesture (headless Chromium lets it play at once,
    // so it is suspended here as a browser would): the first tap must start it.
    const audio = () => page.evaluate(() => (window.Module.SDL2 && window.Module.SDL2.audioContext ?
        window.Module.SDL2.audioContext.state : 'none'));
    await page.evaluate(() => window.Module.SDL2 && window.Module.SDL2.audioContext.suspend());
    const before = await audio();
    await page.mouse.click(270, 40);  // above the form's title: a tap that presses nothing
    await sleep(500);
    const after = await audio();
    check(before === 'suspended' && after === 'running', 'the sound starts on the first tap',
        `before ${before}, after ${after}`);
    check((await drive(page, {op: 'type', path: kForm + '/NameInput', text: kAdult.name})).ok, 'types the name');
    check((await drive(page, {op: 'type', path: kForm + '/IdInput', text: kAdult.number})).ok, 'types the number');
    check((await drive(page, {op: 'click', path: kForm + '/Confirm'})).ok, 'presses confirm');
    const verified = await waitFor(page, 'the identity service accepts the adult and the game goes on',
        (s) => s.scene !== 'Identity', 60);
    if (!verified) return;
    check(true, 'the identity service accepts the adult and the game goes on (' + verified.scene + ')');
    const stored = (await drive(page, {op: 'prefs'})).prefs;
    check(stored.PlayerIdCard && stored.PlayerIdCard.value === kAdult.number, 'the verified identity is stored');

    // The start screen's play button continues the stored level: index 0 for a new player.
    await waitFor(page, 'the start screen opens', (s) => (s.panels || []).includes('StartScreen'), 30);
    await sleep(1000);
    // The daily prize may be offered on the first start; it is closed like any panel.
    const panels = (await drive(page, {op: 'state'})).panels || [];
    if (panels.includes('DailyBonus')) await drive(page, {op: 'click', path: 'Canvas/DailyBonus/Close'});
    const play = await drive(page, {op: 'click', path: 'Canvas/StartScreen/Play'});
    if (!play.ok) {
      const tree = await drive(page, {op: 'tree'});
      check(false, 'presses play', play.error + ' ' + JSON.stringify(tree).slice(0, 400));
      return;
    }
    const playing = await waitFor(page, 'level index 0 starts', (s) => s.level && s.level.levelNumber === 0 &&
        (s.level.seeds || []).length > 0, 30);
    if (!playing) return;
    check(true, 'level index 0 starts');
    await screenshot(browser, page, 'level');
    const won = await winLevel(page);
    if (!check(won !== null, 'wins level index 0')) return;
    await sleep(1500);
    const end = await screenshot(browser, page, 'end_screen');
    // Each screen has its own look: the form a light card on a dark frame, the end screen warm rays.
    const [r, g, b] = form.side;
    check(b > r && r + g + b < 250 && form.lit > 0.5, 'the form is a light card on its dark frame',
        `frame ${form.side}, ${Math.round(form.lit * 100)}% lit`);
    check(end.dominant.join() !== form.dominant.join() && end.dominant[0] > end.dominant[2],
        'the end screen is drawn on its warm rays', 'most common colour ' + end.dominant);
    const progress = (await drive(page, {op: 'prefs'})).prefs;
    check(progress.lastLevelUnlocked && progress.lastLevelUnlocked.value >= 1, 'winning unlocks the next level',
        JSON.stringify(progress.lastLevelUnlocked));
    await page.evaluate(() => window.cooravelStorageIdle());

    await page.reload({waitUntil: 'load'});
    const again = await waitFor(page, 'after a reload the game goes on without the form',
        (s) => s.scene !== 'Identity', 60);
    if (!again) return;
    check(true, 'after a reload the game goes on without the form (' + again.scene + ')');
    const kept = (await drive(page, {op: 'prefs'})).prefs;
    const lost = kProgressKeys.filter((k) => !progress[k] || JSON.stringify(kept[k]) !== JSON.stringify(progress[k]));
    check(lost.length === 0, 'after a reload the stored progress is kept',
        lost.map((k) => `${k}: ${JSON.stringify(progress[k])} became ${JSON.stringify(kept[k])}`).join(', '));
    await waitFor(page, 'after a reload the start screen opens', (s) => (s.panels || []).includes('StartScreen'), 30);
    await sleep(1000);
    const home = await screenshot(browser, page, 'after_reload');
    check(home.dominant[2] > home.dominant[0], 'the start screen is drawn on its sky', 'most common colour ' + home.dominant);

    // A landscape tab: the canvas follows it and the game keeps to a centred phone-shaped column.
    await page.setViewport({width: 960, height: 540});
    await sleep(1000);
    const wide = await screenshot(browser, page, 'landscape', 0.25);  // a 9:16 column is 32% of 16:9
    check(wide.width === 960 && wide.side.reduce((x, y) => x + y) < 60, 'a landscape tab shows the column between bars',
        `${wide.width} wide, beside it ${wide.side}`);
  } finally {
    check(errors.length === 0, 'the page raised no script errors', errors.join(' | '));
    await browser.close();
    server.close();
    console.log(`web: ${passed} passed, ${failed} failed`);
    process.exitCode = failed === 0 && passed > 0 ? 0 : 1;
  }
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
