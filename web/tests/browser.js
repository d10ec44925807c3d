// A small driver for Debian's chromium over its DevTools protocol, spoken through a pipe (no network
// port, nothing downloaded): launch headless with a fresh profile, open pages, send commands, await
// events. Each page is a session with its own commands and events.
'use strict';

const {spawn, execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

// The browser to run: $PLAYROOM_CHROMIUM, else chromium on PATH.
function findChromium() {
  if (process.env.PLAYROOM_CHROMIUM) return process.env.PLAYROOM_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (missing) { /* next */ }
    }
  }
  throw new Error('no chromium on PATH (set PLAYROOM_CHROMIUM)');
}

class Session {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.id = sessionId;
  }
  send(method, params = {}) { return this.browser.send(method, params, this.id); }
  on(event, listener) { this.browser.listen(this.id, event, listener); }
  // Resolves with the first `event` whose parameters satisfy `match`, or rejects after `ms`.
  waitFor(event, match = () => true, ms = 30000) { return this.browser.waitFor(this.id, event, match, ms); }
  // Evaluates `expression` in the page; its value (awaited when a promise).
  async evaluate(expression) {
    const reply = await this.send('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true});
    if (reply.exceptionDetails) {
      const detail = reply.exceptionDetails.exception ? reply.exceptionDetails.exception.description : reply.exceptionDetails.text;
      throw new Error('in page: ' + detail);
    }
    return reply.result.value;
  }
}

class Browser {
  static async launch() {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'playroom-chromium-'));
    const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-default-browser-check', '--mute-audio',
      '--autoplay-policy=no-user-gesture-required', '--user-data-dir=' + profile, '--remote-debugging-pipe'];
    // The sandbox cannot start as root; anyone else keeps it.
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    args.push('about:blank');
    const child = spawn(findChromium(), args, {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe']});
    const browser = new Browser(child, profile);
    await browser.send('Target.setDiscoverTargets', {discover: true});
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.replies = new Map();
    this.listeners = [];
    this.stderr = '';
    this.buffer = '';
    child.stderr.on('data', (data) => { this.stderr = (this.stderr + data).slice(-20000); });
    child.stdio[4].on('data', (data) => this.receive(data));
    this.exited = new Promise((resolve) => child.on('exit', resolve));
    this.exited.then(() => {
      for (const {reject} of this.replies.values()) reject(new Error('chromium ended: ' + this.stderr.slice(-2000)));
      this.replies.clear();
    });
  }

  receive(data) {
    this.buffer += data.toString('utf8');
    let end;
    while ((end = this.buffer.indexOf('\0')) >= 0) {
      const message = JSON.parse(this.buffer.slice(0, end));
      this.buffer = this.buffer.slice(end + 1);
      if (message.id && this.replies.has(message.id)) {
        const {resolve, reject, method} = this.replies.get(message.id);
        this.replies.delete(message.id);
        if (message.error) reject(new Error(method + ': ' + message.error.message));
        else resolve(message.result);
      } else if (message.method) {
        for (const listener of this.listeners.slice()) {
          if (listener.session === (message.sessionId || null) && listener.event === message.method) listener.fn(message.params);
        }
      }
    }
  }

  send(method, params = {}, sessionId = null) {
    const id = this.nextId++;
    const message = {id, method, params};
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.replies.set(id, {resolve, reject, method});
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  listen(session, event, fn) {
    const listener = {session, event, fn};
    this.listeners.push(listener);
    return () => { this.listeners = this.listeners.filter((other) => other !== listener); };
  }

  waitFor(session, event, match, ms) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => { stop(); reject(new Error('no ' + event + ' within ' + ms + ' ms')); }, ms);
      const stop = this.listen(session, event, (params) => {
        if (!match(params)) return;
        clearTimeout(timer);
        stop();
        resolve(params);
      });
    });
  }

  // A new tab, attached, with its page, runtime, network and log events on.
  async newPage(width = 1024, height = 614) {
    const {targetId} = await this.send('Target.createTarget', {url: 'about:blank'});
    const {sessionId} = await this.send('Target.attachToTarget', {targetId, flatten: true});
    const page = new Session(this, sessionId);
    page.targetId = targetId;
    page.logs = [];
    page.on('Runtime.consoleAPICalled', (event) => {
      page.logs.push(event.args.map((arg) => (arg.value !== undefined ? arg.value : arg.description)).join(' '));
    });
    // Uncaught errors of the page's code, its event handlers included, kept across reloads.
    page.errors = [];
    page.on('Runtime.exceptionThrown', (event) => {
      const error = event.exceptionDetails.exception ? event.exceptionDetails.exception.description : event.exceptionDetails.text;
      page.logs.push('exception: ' + error);
      page.errors.push(error);
    });
    await Promise.all([page.send('Page.enable'), page.send('Runtime.enable'), page.send('Network.enable')]);
    await page.send('Emulation.setDeviceMetricsOverride', {width, height, deviceScaleFactor: 1, mobile: false});
    await page.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
    return page;
  }

  async close() {
    try {
      await Promise.race([this.send('Browser.close'), new Promise((resolve) => setTimeout(resolve, 3000))]);
    } catch (ended) { /* already gone */ }
    if (this.child.exitCode === null) this.child.kill('SIGKILL');
    await this.exited;
    // Helpers of the browser may hold the pipe a moment longer; this process need not wait for them.
    for (const stream of [this.child.stdio[3], this.child.stdio[4], this.child.stderr]) stream.destroy();
    this.child.unref();
    for (let attempt = 0; ; attempt++) {
      try {
        fs.rmSync(this.profile, {recursive: true, force: true});
        break;
      } catch (busy) {
        // A helper still writing into the profile: give it a moment, then leave the folder to the system.
        if (attempt === 20) break;
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    }
  }
}

module.exports = {Browser, findChromium};
