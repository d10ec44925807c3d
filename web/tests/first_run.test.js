// A child's first run of the web build in Debian's chromium, by touch: the consent (ticked, Accept),
// the menu, a game to its first card, the grown-ups' gate before a link (the new tab is asked for),
// a story page turned by a swipe, the page hidden and shown, and a reload that keeps the consent and
// the settings. The menu and the game's opening are compared with the desktop's headless run at the
// same seed and frames. Last, with the server gone and the browser offline, a reload still runs the
// page from the browser's cache, to the app's network-error popup, whose button shows the goodbye.
'use strict';

const {test, before, after} = require('node:test');
const assert = require('node:assert/strict');
const {spawnSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {Browser, PlayroomPage, startServer, ROOT} = require('./playroom_page.js');
const {decodePng, comparePictures} = require('./png.js');

// Fonts are drawn by the same FreeType and pictures by the same decoders; what differs is how the
// browser scales and blends the canvas. Measured on this build: well under these.
const MAX_MEAN_DIFFERENCE = 3;    // of 255, over every pixel's R, G and B
const MAX_FAR_SHARE = 0.02;       // pixels with some channel off by more than 48

const DIGITS = ['zero', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine'];
const GATE_TAG = 120, KEY_TAG = 200;
// Time limits, so a hang fails instead of stalling a run: one step of the child's (the slowest takes
// about 6 s on this machine), the desktop's reference run with the browser's start, and the whole run.
const STEP_MS = 120000, SETUP_MS = 180000, RUN_MS = 900000;
// The script processor node SDL's page audio plays the open sound device through.
const SOUND_NODE = 'playroom.SDL2 && playroom.SDL2.audio ? playroom.SDL2.audio.scriptProcessorNode : null';

let server, browser, page, reference;

// The desktop's pictures of the same steps (reference.script), headless on the virtual clock.
function desktopShots() {
  const shots = fs.mkdtempSync(path.join(os.tmpdir(), 'playroom-web-reference-'));
  const writable = fs.mkdtempSync(path.join(os.tmpdir(), 'playroom-web-writable-'));
  const run = spawnSync(path.join(ROOT, 'build/dev/desktop/playroom'), ['--headless', '--seed', '1',
    '--assets', path.join(ROOT, 'build/dev/assets'), '--script', path.join(__dirname, 'reference.script'),
    '--screenshots', shots, '--writable', writable], {encoding: 'utf8', timeout: 120000});
  fs.rmSync(writable, {recursive: true, force: true});
  assert.equal(run.status, 0, 'the desktop reference run failed: ' + run.stderr + run.stdout);
  return shots;
}

async function assertLooksLikeDesktop(t, name) {
  const web = decodePng(await page.screenshot());
  const desktop = decodePng(fs.readFileSync(path.join(reference, name + '.png')));
  const difference = comparePictures(web, desktop);
  const out = process.env.PLAYROOM_WEB_SHOTS;
  if (out) fs.writeFileSync(path.join(out, name + '.png'), await page.screenshot());
  t.diagnostic(`${name}: mean difference ${difference.meanDifference.toFixed(2)}, ` +
    `${(100 * difference.farShare).toFixed(2)} % of pixels far apart`);
  assert.ok(difference.meanDifference <= MAX_MEAN_DIFFERENCE && difference.farShare <= MAX_FAR_SHARE,
    `${name} differs from the desktop's: ${JSON.stringify(difference)}`);
}

// Taps the digits the gate spells out, as a parent reads them.
async function passGate() {
  const request = (await page.texts()).find((text) => text.split(', ').every((word) => DIGITS.includes(word)));
  assert.ok(request, 'no digits in words on the gate: ' + (await page.texts()).join(' | '));
  for (const word of request.split(', ')) {
    await page.tap(await page.placeOf('tag', KEY_TAG + DIGITS.indexOf(word)));
    await page.wait(0.2);
  }
}

before(async () => {
  reference = desktopShots();
  server = await startServer();
  browser = await Browser.launch();
}, {timeout: SETUP_MS});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.stop();
  server = null;
  if (reference) fs.rmSync(reference, {recursive: true, force: true});
}, {timeout: SETUP_MS});

test('a first run in the browser, by touch', {timeout: RUN_MS}, async (t) => {
  page = await PlayroomPage.open(browser, server.url);
  // Whatever a step does, nothing the page runs may throw: neither the frames nor the callbacks the
  // browser makes between them (the sound device's, the page's events).
  t.afterEach(() => assert.deepEqual(page.tab.errors.splice(0), [], 'the page threw'));

  await t.test('the logo gives way to the consent', {timeout: STEP_MS}, async () => {
    await page.wait(2.7);
    assert.match(await page.scene(), /PrivacyPopupScene$/);
  });

  await t.test('ticking both boxes and Accept opens the menu, as on the desktop', {timeout: STEP_MS}, async (t) => {
    await page.tapText("I've read and accept the terms of Service (Rquired)");
    await page.tapText("I've read and Accept the Privacy Policy (Required)");
    await page.wait(0.2);
    await page.tapText('Accept');
    await page.wait(1.7);
    assert.match(await page.scene(), /MainScene$/);
    await page.wait(1.5);
    await assertLooksLikeDesktop(t, 'menu');
  });

  // The story captions' font has no Hangul; a Korean child's name in them is drawn by the fallback
  // fonts, as on the desktop, and the dialogs' Korean font leaves Latin accents to them too. A private
  // use character is in no font: the check can tell a drawn character from a missing one.
  await t.test('texts a label\'s own font lacks are drawn by the fallback fonts', {timeout: STEP_MS}, async () => {
    const draws = async (font, text) => {
      const missing = [];
      for (const character of text) {
        if (!await page.call('playroom_font_draws', 'number', ['string', 'number', 'number'], [font, 36, character.codePointAt(0)])) {
          missing.push(character);
        }
      }
      return missing.join('');
    };
    assert.equal(await draws('myfont.ttf', '하늘이 Zoé'), '', 'the captions\' font leaves these out');
    assert.equal(await draws('common/font/marlu.ttf', '확인 Zoé Ñandú'), '', 'the dialogs\' font leaves these out');
    assert.equal(await draws('myfont.ttf', '\u{e000}'), '\u{e000}');
  });

  await t.test('a game opens as on the desktop and plays to its first card', {timeout: STEP_MS}, async (t) => {
    // Fetched now, the game opens at once, frame for frame as on the desktop.
    assert.equal(await page.tab.evaluate("playroom.playroomContent.fetchFolder('game0_0_en', () => {})"), true);
    await page.tap({x: 122, y: 228});
    await page.wait(4.4);
    assert.match(await page.scene(), /GameCar$/);
    await page.wait(2.1);
    await assertLooksLikeDesktop(t, 'car-opening');
    await page.tap({x: 512, y: 307});
    await page.wait(6.2);
    await page.tap({x: 600, y: 300});
    let heard = '';
    for (let waited = 0; waited < 30 && !/card_\d+\.mp3/.test(heard); waited += 0.5) {
      await page.wait(0.5);
      heard = await page.call('playroom_heard');
    }
    assert.match(heard, /card_\d+\.mp3/, 'no card won in 30 s of driving');
  });

  await t.test('Escape is the back key: the game pauses, and home goes back to the menu', {timeout: STEP_MS}, async () => {
    assert.equal(await page.tab.evaluate(`!!(window.gameSoundNode = ${SOUND_NODE})`), true, 'the game has no sound device');
    await page.key('Escape', 'Escape', 27);
    await page.wait(0.3);
    assert.match(await page.call('playroom_heard'), /ui_base_1\.mp3/);
    await page.tap({x: 420, y: 307});
    await page.wait(3.5);
    assert.match(await page.scene(), /MainScene$/);
  });

  // Leaving a game shuts its sound down, which closes the page's sound device (its memory is freed),
  // and the menu's first sound opens a new one. The browser may still deliver an event it queued for
  // the closed device's node: here one is delivered by hand, as the browser would, after the menu has
  // opened the new device. It must reach nothing of the app's.
  await t.test('the sound device closed with the game is never called again', {timeout: STEP_MS}, async () => {
    assert.equal(await page.tab.evaluate(`!!(${SOUND_NODE}) && window.gameSoundNode !== (${SOUND_NODE})`), true,
      'the menu does not play through a new sound device');
    const reached = await page.tab.evaluate(`(() => {
      const late = {outputBuffer: {numberOfChannels: 0, getChannelData: () => new Float32Array(0)}};
      window.gameSoundNode.onaudioprocess(late);
      return playroom.SDL2.audio.currentOutputBuffer === late.outputBuffer;
    })()`);
    assert.equal(reached, false, 'the closed device\'s node still feeds the app\'s sound');
    await page.wait(0.5);
    assert.match(await page.scene(), /MainScene$/);
  });

  await t.test('a link waits behind the grown-ups\' gate, then asks for a new tab', {timeout: STEP_MS}, async () => {
    const opened = page.browser.waitFor(null, 'Target.targetCreated',
      (event) => event.targetInfo.type === 'page' && event.targetInfo.openerId === page.tab.targetId, 20000);
    await page.tap({x: 967, y: 569});
    await page.wait(0.4);
    await page.tapText('Privacy Policy');
    await page.wait(0.3);
    await page.placeOf('tag', GATE_TAG);
    await passGate();
    const tab = (await opened).targetInfo;
    const opening = page.tab.logs.find((line) => /host: \S+: opening /.test(line)) || '';
    assert.match(opening, /opening http:\/\/127\.0\.0\.1:\d+\/\S*privacy/, 'the new tab is not the policy page');
    await page.wait(0.2);
    assert.equal(await page.inBackground(), true, 'the app did not wait in the background for the link');
    await page.browser.send('Target.closeTarget', {targetId: tab.targetId});
    await page.setVisible(false);
    await page.setVisible(true);
    assert.equal(await page.inBackground(), false);
    // Back from the link, the option popup is still open; the back key closes it.
    assert.equal(await page.shows('tag', GATE_TAG), false);
    assert.equal(await page.shows('tag', 100), true, 'the option popup did not stay open');
    await page.key('Escape', 'Escape', 27);
    await page.wait(0.3);
    assert.equal(await page.shows('tag', 100), false);
  });

  await t.test('the browser\'s back gesture is the back key and stays on the page', {timeout: STEP_MS}, async () => {
    await page.tab.evaluate('history.back()');
    await page.waitUntil('true');
    await new Promise((resolve) => setTimeout(resolve, 300));
    await page.wait(0.5);
    assert.equal(await page.tab.evaluate('location.pathname.endsWith("/")'), true);
    await page.placeOf('tag', 105);  // the quit question
    await page.tapText('No');
    await page.wait(0.3);
  });

  await t.test('a story opens when fetched and a swipe turns its page', {timeout: STEP_MS}, async () => {
    await page.tap({x: 935, y: 419});
    await page.wait(0.5);
    await page.tap({x: 402, y: 327});
    await page.waitForScene('StoryScene', 20);
    await page.wait(7);
    await page.tap({x: 974, y: 564});
    await page.wait(0.5);
    await page.tap({x: 500, y: 300});
    await page.wait(0.5);
    const before = await page.texts();
    await page.swipe({x: 700, y: 300}, {x: 500, y: 300});
    await page.wait(1.5);
    assert.match(await page.scene(), /StoryScene$/);
    assert.notDeepEqual(await page.texts(), before, 'the page did not turn');
  });

  await t.test('the page hidden is the background, shown again the foreground', {timeout: STEP_MS}, async () => {
    await page.setVisible(false);
    assert.equal(await page.inBackground(), true);
    const frame = await page.call('playroom_frame', 'number');
    await page.wait(0.5);
    await page.setVisible(true);
    assert.equal(await page.inBackground(), false);
    assert.ok(await page.call('playroom_frame', 'number') > frame);
  });

  await t.test('a reload keeps the consent and the settings', {timeout: STEP_MS}, async () => {
    await page.tab.evaluate('playroom.playroomStorage.idle()');
    const settings = await page.tab.evaluate("new TextDecoder().decode(playroom.FS.readFile('/data/settings.json'))");
    await page.reload();
    await page.wait(3);
    assert.match(await page.scene(), /MainScene$/, 'the consent was asked again');
    const kept = await page.tab.evaluate("new TextDecoder().decode(playroom.FS.readFile('/data/settings.json'))");
    assert.deepEqual(JSON.parse(kept), JSON.parse(settings));
  });

  // The app itself does not play without a network: at the menu it shows the network-error popup,
  // whose button ends it, as on the desktop with --offline. The page and every pack it fetched come from
  // the cache all the same.
  await t.test('with the server gone and the browser offline, a reload runs from the cache to the network popup', {timeout: STEP_MS}, async () => {
    assert.equal(await page.tab.evaluate('navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)'), true,
      'no service worker controls the page');
    await server.stop();
    server = null;
    await page.tab.send('Network.emulateNetworkConditions', {offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
    await page.reload();
    assert.equal(await page.tab.evaluate("caches.keys().then((names) => Promise.all(names.map((name) => caches.open(name)" +
      ".then((cache) => cache.match(new URL('content/packs/game0_0_en.bin', location.href)))))).then((found) => found.some(Boolean))"), true,
      'the game opened before is not in the cache');
    await page.wait(4);
    assert.match(await page.scene(), /MainScene$/);
    await page.placeOf('tag', 190);
    await page.tapText('OK');
    await page.wait(0.5);
    assert.equal(await page.tab.evaluate("!document.getElementById('goodbye').hidden"), true, 'no goodbye picture');
  });
});
