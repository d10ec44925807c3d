// The web build's figures (make bench-web), in headless chromium on this machine: the module's size,
// what a first visit downloads before the menu can be tapped (bytes on the wire), the time from
// navigation to the logo's first drawn frame, and the mean main-thread time of a frame at the menu.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const {Browser, PlayroomPage, startServer, ROOT} = require('./playroom_page.js');

const MB = 1e6;

// Bytes received for every request of `tab` from now on.
function countBytes(tab) {
  const bytes = new Map();
  tab.on('Network.loadingFinished', (event) => bytes.set(event.requestId, event.encodedDataLength));
  return () => [...bytes.values()].reduce((sum, size) => sum + size, 0);
}

async function firstScreenBytes(browser, url) {
  const tab = await browser.newPage();
  const page = new PlayroomPage(browser, tab);
  // Every byte counted here: none fetched by the service worker on the page's behalf.
  await tab.send('Network.setBypassServiceWorker', {bypass: true});
  const received = countBytes(tab);
  page.url = url + '?stepped=1&seed=1';
  await page.load();
  await page.wait(2.7);
  await page.tapText("I've read and accept the terms of Service (Rquired)");
  await page.tapText("I've read and Accept the Privacy Policy (Required)");
  await page.tapText('Accept');
  await page.waitForScene('MainScene', 10);
  await page.wait(3);
  await new Promise((resolve) => setTimeout(resolve, 500));
  return received();
}

async function firstFrameMilliseconds(browser, url) {
  const tab = await browser.newPage();
  const page = new PlayroomPage(browser, tab);
  page.url = url;
  await page.load();
  await page.waitUntil("performance.getEntriesByName('playroom-first-frame').length > 0", 30000);
  if (process.env.PLAYROOM_BENCH_DETAIL) {
    console.log(await tab.evaluate(`JSON.stringify(performance.getEntriesByType('resource').filter((e) => !e.name.includes('/content/') || e.name.endsWith('index.json')).map((e) => [e.name.replace(/.*\\//, ''), Math.round(e.startTime), Math.round(e.responseEnd)]))`));
    console.log(await tab.evaluate("JSON.stringify(performance.getEntriesByType('resource').reduce((last, e) => Math.max(last, e.responseEnd), 0))"));
  }
  return {tab, page, ms: await tab.evaluate("performance.getEntriesByName('playroom-first-frame')[0].startTime")};
}

async function main() {
  const wasm = fs.statSync(path.join(ROOT, 'build/web/playroom.wasm')).size;
  const server = await startServer();
  const browser = await Browser.launch();
  try {
    const download = await firstScreenBytes(browser, server.url);
    // A fresh browser: nothing cached, as a first visit.
    const cold = await Browser.launch();
    let first;
    try {
      first = await firstFrameMilliseconds(cold, server.url);
    } finally {
      await cold.close();
    }
    // The first browser has the consent: its menu comes after the logo.
    const {page} = await firstFrameMilliseconds(browser, server.url);
    await page.waitUntil("playroom.ccall('playroom_scene', 'string', [], []).endsWith('MainScene')", 20000);
    await new Promise((resolve) => setTimeout(resolve, 4000));
    await page.call('playroom_frame_milliseconds', 'number');
    await new Promise((resolve) => setTimeout(resolve, 5000));
    const frame = await page.call('playroom_frame_milliseconds', 'number');
    console.log(`web wasm size: ${(wasm / MB).toFixed(2)} MB`);
    console.log(`web first screen download: ${(download / MB).toFixed(2)} MB`);
    console.log(`web first frame: ${Math.round(first.ms)} ms`);
    console.log(`web frame: ${frame.toFixed(2)} ms`);
  } finally {
    await browser.close();
    await server.stop();
  }
}

main().catch((problem) => {
  console.error('bench-web:', problem.message);
  process.exit(1);
});
