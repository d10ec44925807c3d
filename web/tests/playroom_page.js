// The web build as its tests see it: web-serve started on a free loopback port, and the page in a
// headless chromium tab, driven frame by frame (?stepped=1) with real touch events at the places a
// child would touch. Places are design units (1024 x 614, origin bottom left), as in the desktop's
// scripts; the tab's viewport is the design size, so one design unit is one CSS pixel.
'use strict';

const {spawn} = require('node:child_process');
const path = require('node:path');
const {Browser} = require('./browser.js');

const ROOT = path.resolve(__dirname, '../..');
const WIDTH = 1024, HEIGHT = 614;
const FRAME = 1 / 60;

// web-serve for the built page; resolves with {url, stop()}.
// $PLAYROOM_WEB_SITE serves another build of the page (a diagnostic one, say).
function startServer({scenario = 'ok', site = process.env.PLAYROOM_WEB_SITE || path.join(ROOT, 'build/web')} = {}) {
  const program = process.env.PLAYROOM_WEB_SERVE || path.join(ROOT, 'build/dev/web/serve/web-serve');
  const child = spawn(program, ['--site', site, '--port', '0', '--scenario', scenario], {stdio: ['ignore', 'pipe', 'pipe']});
  let output = '';
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('web-serve did not start: ' + output)), 15000);
    child.on('exit', (code) => reject(new Error('web-serve ended (' + code + '): ' + output)));
    child.stderr.on('data', (data) => { output += data; });
    child.stdout.on('data', (data) => {
      output += data;
      const found = /web-serve: (http:\/\/\S+?)\/? /.exec(output);
      if (!found) return;
      clearTimeout(timer);
      const exited = new Promise((done) => child.on('exit', done));
      resolve({
        url: found[1] + '/',
        async stop() {
          if (child.exitCode === null) child.kill('SIGTERM');
          await exited;
        },
      });
    });
  });
}

class PlayroomPage {
  // A new tab of `browser` at `url` (query added), ready once the app's first frame can run.
  static async open(browser, url, {stepped = true, seed = 1} = {}) {
    const tab = await browser.newPage(WIDTH, HEIGHT);
    const page = new PlayroomPage(browser, tab);
    page.url = url + (stepped ? '?stepped=1&seed=' + seed : '');
    await page.load();
    return page;
  }

  constructor(browser, tab) {
    this.browser = browser;
    this.tab = tab;
  }

  async load() {
    const loaded = this.tab.waitFor('Page.loadEventFired', () => true, 60000);
    await this.tab.send('Page.navigate', {url: this.url});
    await loaded;
    await this.waitUntil('window.playroom && window.playroom.calledRun === true', 60000);
  }

  async reload() {
    this.tab.logs.length = 0;
    const loaded = this.tab.waitFor('Page.loadEventFired', () => true, 60000);
    await this.tab.send('Page.reload', {ignoreCache: false});
    await loaded;
    await this.waitUntil('window.playroom && window.playroom.calledRun === true', 60000);
  }

  // Polls `expression` in the page until it is true.
  async waitUntil(expression, ms = 20000) {
    const end = Date.now() + ms;
    while (Date.now() < end) {
      try {
        if (await this.tab.evaluate('!!(' + expression + ')')) return;
      } catch (notYet) { /* the page is still loading */ }
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    throw new Error('not within ' + ms + ' ms: ' + expression + '\n' + this.tab.logs.slice(-20).join('\n'));
  }

  call(name, type = 'string', types = [], args = []) {
    return this.tab.evaluate('playroom.ccall(' + JSON.stringify(name) + ', ' + JSON.stringify(type) + ', ' +
      JSON.stringify(types) + ', ' + JSON.stringify(args) + ')');
  }

  // Steps `frames` frames, each once the page's fetches have come back (as the desktop's virtual
  // clock waits for its requests), so a run repeats.
  step(frames) {
    return this.tab.evaluate(`(async () => {
      for (let i = 0; i < ${frames}; i++) {
        while (!playroom.ccall('playroom_idle', 'number', [], [])) await new Promise((r) => setTimeout(r, 2));
        playroom.ccall('playroom_step', null, ['number'], [1]);
      }
    })()`);
  }

  wait(seconds) { return this.step(Math.max(0, Math.round(seconds / FRAME))); }

  scene() { return this.call('playroom_scene'); }

  async texts() { return (await this.call('playroom_texts')).split('\n').filter((text) => text); }

  // Steps until the shown scene is `name` (its class, as the desktop's expect-scene names it).
  async waitForScene(name, seconds = 10) {
    for (let waited = 0; waited <= seconds; waited += 0.1) {
      if ((await this.scene()).endsWith(name)) return;
      await this.wait(0.1);
    }
    if (process.env.PLAYROOM_WEB_SHOTS) {
      require('node:fs').writeFileSync(require('node:path').join(process.env.PLAYROOM_WEB_SHOTS, 'wrong-scene.png'), await this.screenshot());
    }
    throw new Error('the scene is ' + (await this.scene()) + ', not ' + name + '\n' + this.tab.logs.slice(-12).join('\n'));
  }

  // True when a node of `kind` showing `what` is visible.
  async shows(kind, what) {
    const name = {text: 'playroom_place_of_text', tag: 'playroom_place_of_tag', picture: 'playroom_place_of_picture'}[kind];
    return (await this.call(name, 'string', [kind === 'tag' ? 'number' : 'string'], [what])) !== '';
  }

  async placeOf(kind, what) {
    const name = {text: 'playroom_place_of_text', tag: 'playroom_place_of_tag', picture: 'playroom_place_of_picture'}[kind];
    const answer = await this.call(name, 'string', [kind === 'tag' ? 'number' : 'string'], [what]);
    if (!answer && process.env.PLAYROOM_WEB_SHOTS) {
      require('node:fs').writeFileSync(require('node:path').join(process.env.PLAYROOM_WEB_SHOTS, 'missing.png'), await this.screenshot());
    }
    if (!answer) throw new Error('no visible ' + kind + ' ' + JSON.stringify(what) + '; shown: ' + (await this.texts()).join(' | '));
    const [x, y] = answer.split(' ').map(Number);
    return {x, y};
  }

  static toPage({x, y}) { return {x, y: HEIGHT - y}; }

  touch(type, points) {
    const touchPoints = points.map((point, id) => Object.assign({id, radiusX: 4, radiusY: 4, force: 1}, PlayroomPage.toPage(point)));
    return this.tab.send('Input.dispatchTouchEvent', {type, touchPoints: type === 'touchEnd' ? [] : touchPoints});
  }

  // A finger down and up at `point` within one frame, then that frame: the desktop script's `tap`.
  async tap(point) {
    await this.touch('touchStart', [point]);
    await this.touch('touchEnd', [point]);
    await this.step(1);
  }

  async tapText(text) { await this.tap(await this.placeOf('text', text)); }

  // A finger slid from `from` to `to` over `frames` frames.
  async swipe(from, to, frames = 3) {
    await this.touch('touchStart', [from]);
    await this.step(1);
    for (let i = 1; i <= frames; i++) {
      const t = i / frames;
      await this.touch('touchMove', [{x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t}]);
      await this.step(1);
    }
    await this.touch('touchEnd', [to]);
    await this.step(1);
  }

  async key(key, code, keyCode) {
    for (const type of ['keyDown', 'keyUp']) {
      await this.tab.send('Input.dispatchKeyEvent', {type, key, code, windowsVirtualKeyCode: keyCode});
    }
    await this.step(1);
  }

  // The page as it shows (the canvas fills it), as PNG bytes.
  async screenshot() {
    const shot = await this.tab.send('Page.captureScreenshot', {format: 'png'});
    return Buffer.from(shot.data, 'base64');
  }

  // Makes the page hidden or shown as a switch of tabs or apps does, visibility event included.
  async setVisible(visible) {
    await this.tab.evaluate(`(() => {
      Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => ${visible ? "'visible'" : "'hidden'"}});
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => ${!visible}});
      document.dispatchEvent(new Event('visibilitychange'));
    })()`);
    await this.step(1);
  }

  inBackground() { return this.call('playroom_in_background', 'number').then(Boolean); }
}

module.exports = {Browser, PlayroomPage, startServer, ROOT, WIDTH, HEIGHT};
