// The driver's JSON lines through the page's window.cooravelDriver, shared by the scripts that play
// the web game in a browser (the page test, the frame figures).
'use strict';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// One driver request through the page's function; the reply line parsed.
async function drive(page, request) {
  return JSON.parse(await page.evaluate((line) => window.cooravelDriver(line), JSON.stringify(request)));
}

// Asks for the state until `test` holds or `seconds` pass, in real time: the browser runs the
// frames and delivers the replies. The last state comes back either way, with whether it held.
async function pollState(page, test, seconds) {
  const end = Date.now() + seconds * 1000;
  let state = {};
  while (Date.now() < end) {
    try {
      state = await drive(page, {op: 'state'});
      if (state.ok && test(state)) return {state, held: true};
    } catch (e) {
      state = {error: String(e)};  // the page is still loading
    }
    await sleep(100);
  }
  return {state, held: false};
}

module.exports = {sleep, drive, pollState};
