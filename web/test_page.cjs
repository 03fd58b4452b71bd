// Plays the web game in headless Chromium as a player would:
//   node web/test_page.cjs PAGE_URL SCREENSHOT_DIR PROFILE_DIR NEXT_BUILD_URL
// PAGE_URL is the page as scripts/serve-web.sh serves it (page and services on one origin, no
// settings file); NEXT_BUILD_URL serves another build of the same game, for its offline copy to
// replace this one's. The browser reaches it through a counting relay on another loopback port, which
// measures the bytes on the wire and can be stopped to take the server away. The identity form is
// filled with real clicks and keys (an input method's commit, a paste, Tab, typed digits, Return),
// level index 0 is won, the share photo offered, progress kept across reloads and an offline reload,
// a phone's touch focuses the text box, a form with no server says so, and quitting shows the end
// page. Prints one line per check and "N passed, M failed".
'use strict';

const fs = require('fs');
const net = require('net');
const path = require('path');
const puppeteer = require(process.env.COORAVEL_PUPPETEER || 'puppeteer-core');

const [pageUrl, shotDir, profileDir, nextBuildUrl] = process.argv.slice(2);
const kAdult = {name: '测试', number: '110105199003071239'};
const kForm = 'IDVerificantion/Screen/Form';
// What a won level and a passed form leave in the stored settings.
const kProgressKeys = ['lastLevelUnlocked', 'stars', 'PlayerIdCard', 'PlayerName'];
const kWireGoal = 2.5e6;  // bytes of a first load
const kArgs = '?arg=--fixed-dt&arg=0.016666667';

let passed = 0;
let failed = 0;
function check(ok, what, detail) {
  if (ok) {
    passed++;
    console.log('ok   ' + what + (detail && process.env.COORAVEL_WEB_VERBOSE ? ' (' + detail + ')' : ''));
  } else {
    failed++;
    console.log('FAIL ' + what + (detail ? ': ' + detail : ''));
  }
  return ok;
}

// A relay from a loopback port to the server, counting what the server sends. Stopped, the port
// refuses connections as if no server ran; started again, it listens on the same port.
class Relay {
  constructor(target) {
    this.target = target;
    this.bytes = 0;
    this.sockets = new Set();
    this.port = 0;
  }
  start() {
    this.server = net.createServer((client) => {
      const upstream = net.connect(this.target.port, this.target.hostname);
      this.sockets.add(client);
      this.sockets.add(upstream);
      upstream.on('data', (d) => { this.bytes += d.length; });
      client.pipe(upstream);
      upstream.pipe(client);
      const end = () => { client.destroy(); upstream.destroy(); };
      client.on('error', end);
      upstream.on('error', end);
      client.on('close', () => { this.sockets.delete(client); upstream.end(); });
      upstream.on('close', () => { this.sockets.delete(upstream); client.end(); });
    });
    return new Promise((resolve) => this.server.listen(this.port, '127.0.0.1', () => {
      this.port = this.server.address().port;
      resolve();
    }));
  }
  // Later connections reach another server on the same relay port (the same origin for the page).
  async switchTo(target) {
    await this.stop();
    this.target = target;
    await this.start();
  }
  stop() {
    for (const s of this.sockets) s.destroy();
    this.sockets.clear();
    return new Promise((resolve) => this.server.close(() => resolve()));
  }
}

const {sleep, drive, pollState} = require('./page_driver.cjs');

async function waitFor(page, what, test, seconds) {
  const {state, held} = await pollState(page, test, seconds);
  if (held) return state;
  check(false, what, 'last state ' + JSON.stringify(state).slice(0, 300));
  return null;
}

// The `tree` node at a path, or null.
async function node(page, wanted) {
  const find = (nodes) => {
    for (const n of nodes || []) {
      if (n.path === wanted) return n;
      const inner = find(n.children);
      if (inner) return inner;
    }
    return null;
  };
  return find((await drive(page, {op: 'tree'})).objects);
}

// The centre of an interface element in the page's CSS pixels: its rect is in window coordinates
// (the canvas's pixels, origin bottom-left).
async function centre(page, wanted) {
  const n = await node(page, wanted);
  if (!n || !n.rect) return null;
  return page.evaluate((r) => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    const sx = box.width / canvas.width, sy = box.height / canvas.height;
    return {x: box.left + (r.x + r.width / 2) * sx, y: box.top + (canvas.height - r.y - r.height / 2) * sy};
  }, n.rect);
}

// What a field holds, as the game draws it (without the blinking caret).
async function fieldText(page, field) {
  const label = await node(page, kForm + '/' + field + '/Text');
  return label ? label.text.replace(/\|$/, '') : null;
}

async function waitForText(page, field, wanted, seconds = 5) {
  const end = Date.now() + seconds * 1000;
  let text = null;
  while (Date.now() < end) {
    text = await fieldText(page, field);
    if (text === wanted) return text;
    await sleep(50);
  }
  return text;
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

// The log lines the page printed, with the console method each went to.
function watchConsole(page, lines) {
  page.on('console', (m) => {
    lines.push({type: m.type(), text: m.text()});
    if (process.env.COORAVEL_WEB_VERBOSE) console.log('page ' + m.type() + ': ' + m.text());
  });
}

// The health notice covers the form for its first seconds of game time.
async function passNotice(page) {
  await drive(page, {op: 'step', seconds: 3.5});
  await sleep(300);
}

async function desktopPlayer(browser, url, relay) {
  const page = await browser.newPage();
  const errors = [];
  const lines = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  watchConsole(page, lines);

  // ---- the first load: its own loading cover, then the form, with few bytes on the wire
  relay.bytes = 0;
  // Over a phone's link (12 Mbit/s, 40 ms): the time to the first frame is printed, and the cover
  // is seen while the download runs.
  const link = await page.createCDPSession();
  await link.send('Network.emulateNetworkConditions', {offline: false, latency: 40,
    downloadThroughput: 12e6 / 8, uploadThroughput: 12e6 / 8});
  await page.goto(url, {waitUntil: 'domcontentloaded'});
  await sleep(700);
  fs.writeFileSync(path.join(shotDir, 'loading.png'), Buffer.from(await page.screenshot({type: 'png'})));
  const cover = await page.evaluate(() => {
    const c = document.getElementById('loading');
    return {colour: getComputedStyle(c).backgroundColor, words: c.textContent};
  });
  check(cover.colour === 'rgb(135, 196, 232)' && /正在/.test(cover.words) && /Cooravel/.test(cover.words),
      'the loading cover is the game\'s own: its sky, its name and Chinese words', JSON.stringify(cover));
  const start = await waitFor(page, 'the game starts on the identity form', (s) => s.scene === 'Identity', 60);
  if (!start) return {page, errors};
  check(true, 'the game starts on the identity form');
  const firstFrame = await page.evaluate(() => window.cooravelFirstFrameMs);
  console.log(`web: first frame ${(firstFrame / 1000).toFixed(1)} s after the page was asked for, over 12 Mbit/s and 40 ms`);
  await link.send('Network.emulateNetworkConditions', {offline: false, latency: 0, downloadThroughput: -1,
    uploadThroughput: -1});
  const loading = await page.evaluate(() => ({progress: window.cooravelLoadProgress,
    shown: getComputedStyle(document.getElementById('loading')).display}));
  check(loading.progress === 1 && loading.shown === 'none', 'the loading bar reached its end and gave way to the game',
      JSON.stringify(loading));
  // The offline copy is made on this first load (each file asked for again, answered "not changed").
  const worker = await page.evaluate(() => navigator.serviceWorker.ready.then((r) => !!r.active));
  await sleep(1500);
  check(worker, 'an offline worker is installed on the first load');
  const kept = await page.evaluate(() => caches.keys().then((names) => ({names, build: window.cooravelBuild})));
  check(kept.names.length === 1 && kept.names[0] === 'cooravel-' + kept.build && /^[0-9a-f]{16}$/.test(kept.build),
      'the offline copy is named by the build', JSON.stringify(kept));
  check(relay.bytes < kWireGoal, `a first load sends under ${kWireGoal / 1e6} MB on the wire`,
      `${(relay.bytes / 1e6).toFixed(2)} MB`);
  console.log(`web: first load ${(relay.bytes / 1e6).toFixed(2)} MB on the wire`);
  const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
  check(manifest.orientation === 'portrait' && manifest.icons.length >= 2 && manifest.theme_color,
      'the app manifest names the game, portrait, its theme colour and icons');

  await passNotice(page);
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

  // ---- the form with real clicks and keys
  const nameAt = await centre(page, kForm + '/NameInput');
  await page.mouse.click(nameAt.x, nameAt.y);
  await sleep(300);
  const box = await page.evaluate(() => document.activeElement && document.activeElement.tagName);
  check(box === 'INPUT', 'a click on the name field focuses a real text box', 'focused ' + box);
  const cdp = await page.createCDPSession();
  // While an input method composes (its pinyin shown in the box), nothing reaches the game and the
  // game's text does not overwrite the composition; the commit is what lands.
  await cdp.send('Input.imeSetComposition', {text: 'ce', selectionStart: 2, selectionEnd: 2});
  await sleep(300);
  const composing = {field: await fieldText(page, 'NameInput'), box: await page.evaluate(() => document.activeElement.value)};
  check(composing.field === '' && composing.box === 'ce', 'an input method\'s composition stays in the box until it commits',
      JSON.stringify(composing));
  await cdp.send('Input.insertText', {text: kAdult.name.slice(0, 1)});  // what an input method commits
  check(await waitForText(page, 'NameInput', '测') === '测', 'Chinese committed by an input method lands in the name field',
      await fieldText(page, 'NameInput'));
  const origin = new URL(url).origin;
  await browser.defaultBrowserContext().overridePermissions(origin, ['clipboard-read', 'clipboard-write',
    'clipboard-sanitized-write']);
  await page.evaluate((text) => navigator.clipboard.writeText(text), kAdult.name.slice(1));
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyV', {commands: ['paste']});
  await page.keyboard.up('Control');
  check(await waitForText(page, 'NameInput', kAdult.name) === kAdult.name, 'text pasted with Ctrl+V lands in the name field',
      await fieldText(page, 'NameInput'));
  await page.keyboard.press('Tab');  // on to the number, as the game's own Tab order says
  await sleep(200);
  await page.keyboard.type(kAdult.number, {delay: 10});
  check(await waitForText(page, 'IdInput', kAdult.number) === kAdult.number,
      'typed digits land in the number field, after Tab from the name', await fieldText(page, 'IdInput'));
  await page.keyboard.press('Backspace');
  check(await waitForText(page, 'IdInput', kAdult.number.slice(0, -1)) === kAdult.number.slice(0, -1),
      'Backspace in the text box takes one character off the field', await fieldText(page, 'IdInput'));
  await page.keyboard.type(kAdult.number.slice(-1));
  await waitForText(page, 'IdInput', kAdult.number);
  await page.keyboard.press('Enter');  // Return sends the form
  const verified = await waitFor(page, 'the identity service on the page\'s own origin accepts the adult',
      (s) => s.scene !== 'Identity', 60);
  if (!verified) return {page, errors};
  check(true, 'the identity service on the page\'s own origin accepts the adult (' + verified.scene + ')');
  check(await page.evaluate(() => document.activeElement.tagName !== 'INPUT'), 'the text box lets go with the field');
  const stored = (await drive(page, {op: 'prefs'})).prefs;
  check(stored.PlayerIdCard && stored.PlayerIdCard.value === kAdult.number, 'the verified identity is stored');

  // ---- a level won, the photo offered
  await waitFor(page, 'the start screen opens', (s) => (s.panels || []).includes('StartScreen'), 30);
  await sleep(1000);
  // The daily prize may be offered on the first start; it is closed like any panel.
  const panels = (await drive(page, {op: 'state'})).panels || [];
  if (panels.includes('DailyBonus')) await drive(page, {op: 'click', path: 'Canvas/DailyBonus/Close'});
  const play = await drive(page, {op: 'click', path: 'Canvas/StartScreen/Play'});
  if (!check(play.ok, 'presses play', play.error)) return {page, errors};
  const playing = await waitFor(page, 'level index 0 starts', (s) => s.level && s.level.levelNumber === 0 &&
      (s.level.seeds || []).length > 0, 30);
  if (!playing) return {page, errors};
  check(true, 'level index 0 starts');
  await screenshot(browser, page, 'level');
  const won = await winLevel(page);
  if (!check(won !== null, 'wins level index 0')) return {page, errors};
  await sleep(1500);
  const end = await screenshot(browser, page, 'end_screen');
  const [r, g, b] = form.side;
  check(b > r && r + g + b < 250 && form.lit > 0.5, 'the form is a light card on its dark frame',
      `frame ${form.side}, ${Math.round(form.lit * 100)}% lit`);
  check(end.dominant.join() !== form.dominant.join() && end.dominant[0] > end.dominant[2],
      'the end screen is drawn on its warm rays', 'most common colour ' + end.dominant);
  const share = await node(page, 'Canvas/FinalScreen/Buttons/Share');
  if (share && share.activeInHierarchy) {
    await drive(page, {op: 'click', path: 'Canvas/FinalScreen/Buttons/Share'});
    await page.waitForSelector('#offer-save', {timeout: 10000}).catch(() => null);
    const offered = await page.evaluate(() => window.cooravelOfferedFile || null);
    check(offered && offered.type === 'image/png' && offered.size > 1000 && await page.$('#offer-save'),
        'the share photo is offered to save (or share)', JSON.stringify(offered));
    await page.evaluate(() => document.getElementById('offer') && document.getElementById('offer').remove());
  } else {
    check(false, 'the end screen offers its share button', JSON.stringify(share).slice(0, 200));
  }
  const progress = (await drive(page, {op: 'prefs'})).prefs;
  check(progress.lastLevelUnlocked && progress.lastLevelUnlocked.value >= 1, 'winning unlocks the next level',
      JSON.stringify(progress.lastLevelUnlocked));
  await page.evaluate(() => window.cooravelStorageIdle());

  // ---- reloads: online, then with no server at all
  const reloaded = async (what) => {
    await page.reload({waitUntil: 'load'});
    // The frames the browser drew, for the figure below (a measurement, not a check: frame times
    // of a shared machine are no test).
    await page.evaluate(() => {
      window.cooravelGaps = [];
      let last = 0;
      const tick = (t) => {
        if (last) window.cooravelGaps.push([t, t - last]);
        last = t;
        requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    });
    await waitFor(page, what + ': the health notice shows', (s) => s.scene === 'Identity', 60);
    const noticeAt = await page.evaluate(() => performance.now());
    const again = await waitFor(page, what + ': the game goes on without the form', (s) => s.scene !== 'Identity', 60);
    if (!again) return null;
    check(true, what + ': the game goes on without the form (' + again.scene + ')');
    const kept = (await drive(page, {op: 'prefs'})).prefs;
    const lost = kProgressKeys.filter((k) => !progress[k] || JSON.stringify(kept[k]) !== JSON.stringify(progress[k]));
    check(lost.length === 0, what + ': the stored progress is kept',
        lost.map((k) => `${k}: ${JSON.stringify(progress[k])} became ${JSON.stringify(kept[k])}`).join(', '));
    const home = await waitFor(page, what + ': the start screen opens', (s) => (s.panels || []).includes('StartScreen'), 30);
    await sleep(1000);
    const longest = await page.evaluate((from) => Math.max(0, ...window.cooravelGaps.filter((g) => g[0] > from + 100)
        .map((g) => g[1])), noticeAt);
    console.log(`web: ${what}: longest frame from the health notice to the start screen ${Math.round(longest)} ms`);
    return home;
  };
  if (!await reloaded('after a reload')) return {page, errors};
  await sleep(1000);
  const home = await screenshot(browser, page, 'after_reload');
  check(home.dominant[2] > home.dominant[0], 'the start screen is drawn on its sky', 'most common colour ' + home.dominant);
  await relay.stop();
  const offline = await reloaded('after a reload with no server');
  await relay.start();
  if (!offline) return {page, errors};

  // ---- the log's levels reach the console's
  const info = lines.filter((l) => l.text.startsWith('[info] '));
  const misfiled = lines.filter((l) => (l.text.startsWith('[info] ') && l.type !== 'log') ||
      (l.text.startsWith('[warning] ') && l.type !== 'warn') || (l.text.startsWith('[error] ') && l.type !== 'error'));
  check(info.length > 0 && misfiled.length === 0, 'info lines go to console.log, warnings to .warn, errors to .error',
      misfiled.slice(0, 3).map((l) => l.type + ' ' + l.text).join(' | '));

  // ---- a landscape tab: the canvas follows it and the game keeps to a centred phone-shaped column
  await page.setViewport({width: 960, height: 540});
  await sleep(1000);
  const wide = await screenshot(browser, page, 'landscape', 0.25);  // a 9:16 column is 32% of 16:9
  check(wide.width === 960 && wide.side.reduce((x, y) => x + y) < 60, 'a landscape tab shows the column between bars',
      `${wide.width} wide, beside it ${wide.side}`);
  const playAt = await centre(page, 'Canvas/StartScreen/Play');
  check(playAt && playAt.x > 960 * 0.4 && playAt.x < 960 * 0.6, 'tree rectangles are in window coordinates in landscape',
      JSON.stringify(playAt));
  await page.setViewport({width: 540, height: 960});
  await sleep(500);

  // ---- a new build on the same address: its worker replaces the offline copy with its own
  const oldBuild = await page.evaluate(() => window.cooravelBuild);
  await relay.switchTo(new URL(nextBuildUrl));
  await page.reload({waitUntil: 'load'});
  let names = [];
  for (let i = 0; i < 300; i++) {
    names = await page.evaluate(() => caches.keys()).catch(() => names);
    if (names.length === 1 && names[0] !== 'cooravel-' + oldBuild) break;
    await sleep(100);
  }
  await page.reload({waitUntil: 'load'});
  await waitFor(page, 'the next build starts', (s) => !!s.scene, 60);
  const next = await page.evaluate(() => caches.keys().then((keys) => ({keys, build: window.cooravelBuild})));
  check(next.build !== oldBuild && next.keys.length === 1 && next.keys[0] === 'cooravel-' + next.build,
      'a new build\'s worker replaces the offline copy, and the page reloaded is the new build',
      JSON.stringify({oldBuild, next}));
  await waitFor(page, 'the next build opens the start screen', (s) => (s.panels || []).includes('StartScreen'), 30);
  await sleep(500);
  return {page, errors};
}

// A phone: a touch on the name field opens the keyboard (a text box focused within the touch), and
// with no server reachable the form says so in Chinese.
async function phonePlayer(browser, url, relay) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.emulate({userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
    'Chrome/120.0 Mobile Safari/537.36', viewport: {width: 412, height: 915, deviceScaleFactor: 1, isMobile: true,
    hasTouch: true}});
  await page.goto(url, {waitUntil: 'load'});
  if (!await waitFor(page, 'the phone starts on the identity form', (s) => s.scene === 'Identity', 60)) {
    return errors;
  }
  await passNotice(page);
  // The form opens with the name focused; a touch beside the fields ends that edit first.
  const titleAt = await centre(page, kForm + '/Title');
  await page.touchscreen.tap(titleAt.x, titleAt.y);
  await sleep(300);
  const before = await page.evaluate(() => document.activeElement && document.activeElement.tagName);
  check(before !== 'INPUT', 'a touch beside the fields lets go of the text box', 'focused ' + before);
  const nameAt = await centre(page, kForm + '/NameInput');
  await page.touchscreen.tap(nameAt.x, nameAt.y);
  const focused = await page.evaluate(() => document.activeElement && document.activeElement.tagName);
  check(focused === 'INPUT', 'a touch on the name field focuses a text box at once (the phone keyboard opens)',
      'focused ' + focused);
  await sleep(300);  // a player's first key comes after the game has taken the touch
  const cdp = await page.createCDPSession();
  await cdp.send('Input.insertText', {text: kAdult.name});
  check(await waitForText(page, 'NameInput', kAdult.name) === kAdult.name, 'the phone keyboard\'s text lands in the name field',
      await fieldText(page, 'NameInput'));
  const idAt = await centre(page, kForm + '/IdInput');
  await page.touchscreen.tap(idAt.x, idAt.y);
  await sleep(300);
  await cdp.send('Input.insertText', {text: kAdult.number});
  await waitForText(page, 'IdInput', kAdult.number);
  await relay.stop();
  const confirmAt = await centre(page, kForm + '/Confirm');
  await page.touchscreen.tap(confirmAt.x, confirmAt.y);
  let message = '';
  for (let i = 0; i < 100 && !/[\u4e00-\u9fff]/.test(message.replace('正在验证，请稍候…', '')); i++) {
    await sleep(100);
    const error = await node(page, kForm + '/ErrorTxt');
    message = error && error.activeInHierarchy ? error.text : '';
  }
  await relay.start();
  check(message === '无法连接到服务器，请检查网络', 'with no server reachable the form says so in Chinese',
      JSON.stringify(message));
  await context.close();
  return errors;
}

// A settings file beside the page wins over the page's own origin: one naming a server where none
// listens sends the form there, and the form says it cannot reach it though the origin's would answer.
async function settingsFileWins(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (new URL(request.url()).pathname.endsWith('/cooravel-config.json')) {
      request.respond({status: 200, contentType: 'application/json',
        body: JSON.stringify({identity_server: 'http://127.0.0.1:9'})});
    } else {
      request.continue();
    }
  });
  await page.goto(url, {waitUntil: 'load'});
  if (await waitFor(page, 'with a settings file the game starts on the identity form', (s) => s.scene === 'Identity', 60)) {
    await passNotice(page);
    await drive(page, {op: 'type', path: kForm + '/NameInput', text: kAdult.name});
    await drive(page, {op: 'type', path: kForm + '/IdInput', text: kAdult.number});
    await drive(page, {op: 'click', path: kForm + '/Confirm'});
    let message = '';
    for (let i = 0; i < 100 && !/无法/.test(message); i++) {
      await sleep(100);
      const error = await node(page, kForm + '/ErrorTxt');
      message = error && error.activeInHierarchy ? error.text : '';
    }
    const scene = (await drive(page, {op: 'state'})).scene;
    check(message === '无法连接到服务器，请检查网络' && scene === 'Identity',
        'a settings file beside the page names the servers the page uses', JSON.stringify({message, scene}));
  }
  await context.close();
}

async function quitToTheEndPage(page) {
  await page.keyboard.press('Escape');
  const dialog = await waitFor(page, 'Escape on the start screen asks whether to quit',
      (s) => (s.panels || []).includes('Dialog'), 10);
  if (!dialog) return;
  await sleep(600);
  const yes = await centre(page, 'Canvas/Dialog/Card/Action');
  await page.mouse.click(yes.x, yes.y);
  await page.waitForFunction(() => window.cooravelEnded === true, {timeout: 10000}).catch(() => null);
  const ended = await page.evaluate(() => {
    const e = document.getElementById('ended');
    return {shown: getComputedStyle(e).display !== 'none', words: e.textContent};
  });
  check(ended.shown && /游戏已结束/.test(ended.words) && /再玩一次/.test(ended.words),
      'YES in the quit dialog ends in a page that says so and offers to play again', JSON.stringify(ended));
  fs.writeFileSync(path.join(shotDir, 'ended.png'), Buffer.from(await page.screenshot({type: 'png'})));
  await page.click('#again');
  const again = await waitFor(page, 'playing again starts the game anew', (s) => !!s.scene, 60);
  if (again) check(true, 'playing again starts the game anew (' + again.scene + ')');
}

async function main() {
  const target = new URL(pageUrl);
  const relay = new Relay(target);
  await relay.start();
  const url = `http://127.0.0.1:${relay.port}${target.pathname}${kArgs}`;
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profileDir,
    defaultViewport: {width: 540, height: 960},
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--window-size=540,960'],
  });
  let errors = [];
  try {
    const desktop = await desktopPlayer(browser, url, relay);
    errors = errors.concat(desktop.errors);
    errors = errors.concat(await phonePlayer(browser, url, relay));
    await settingsFileWins(browser, url);
    await quitToTheEndPage(desktop.page);
  } finally {
    check(errors.length === 0, 'the page raised no script errors', errors.join(' | '));
    await browser.close();
    await relay.stop();
    console.log(`web: ${passed} passed, ${failed} failed`);
    process.exitCode = failed === 0 && passed > 0 ? 0 : 1;
  }
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
