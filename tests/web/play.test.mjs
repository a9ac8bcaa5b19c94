// The web page played in headless Chromium with touch, from start-up to a
// finished level, and its records found again after a reload.
//
// build-web/ (scripts/web.sh) is served from 127.0.0.1 by node's http
// module; Debian's chromium emulates each device (touch, its CSS size and
// density). On each: the home screen, the tutorial (played to its end on the
// first device, skipped on the others), the level selection, level 1 in one
// mode (the sound running after the first touch), the page hidden and shown again (the game paused, the records copied
// out, the pause panel's play button), every listed object found with touch events (where each lies comes
// from the level's map in build-web's resources, where the map lies now from
// the page's test hook), the finish panel, then a reload: the level
// selection shows the level's stars and the store holds its records.
// Every step's screenshot is checked (not blank, the screen the hook says,
// the home screen alike the native game's picture of the same frame when
// build/bin/zandrel is there) and kept in build-web/test-shots/.
//
//   node tests/web/play.test.mjs [--only NAME] [--lang CODE]
// Environment: ZANDREL_WEB_DIR (default build-web), CHROMIUM (default /usr/bin/chromium).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { readLevel } from './level.mjs';
import { blockDifference, decodePng, regionDifference, variety } from './png.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.resolve(process.env.ZANDREL_WEB_DIR || path.join(root, 'build-web'));
const resources = path.join(site, 'Resources');
const shots = path.join(site, 'test-shots');
const nativeGame = path.join(root, 'build', 'bin', 'zandrel');
const argv = process.argv.slice(2);
const option = (name) => (argv.indexOf(name) >= 0 ? argv[argv.indexOf(name) + 1] : undefined);

// Phones held both ways and a tablet, at twice their CSS size in pixels.
const DEVICES = [
  { name: 'phone-landscape', width: 667, height: 375, scale: 2, playTutorial: true },
  { name: 'phone-portrait', width: 375, height: 667, scale: 2 },
  { name: 'tablet', width: 1024, height: 768, scale: 2 },
].filter((d) => !option('--only') || d.name === option('--only'));

// ---- the page's server ----

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png' };

function serve() {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(site, name === '/' ? 'index.html' : name);
    // Only files of the page's own folder, nothing above it.
    if (!file.startsWith(site + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// ---- the page ----

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

class Game {
  constructor(page, client, device) {
    this.page = page;
    this.client = client;
    this.device = device;
    this.step = 0;
  }

  state() {
    return this.page.evaluate(() =>
      typeof Module !== 'undefined' && Module.calledRun
        ? JSON.parse(Module.ccall('zandrel_test_state', 'string', [], [])) : {});
  }
  find(name) {
    return this.page.evaluate((n) => JSON.parse(Module.ccall('zandrel_test_find', 'string', ['string'], [n])), name);
  }
  async waitFor(what, test, seconds = 20) {
    const end = Date.now() + seconds * 1000;
    let state = {};
    while (Date.now() < end) {
      state = await this.state();
      if (test(state)) return state;
      await sleep(50);
    }
    throw new Error(`${this.device.name}: ${what} did not come within ${seconds} s; last state ${JSON.stringify(state)}`);
  }
  waitForLayer(layer, seconds) {
    return this.waitFor(`the screen ${layer}`, (s) => (s.layers || []).includes(layer), seconds);
  }

  // Design units (y up) to the page's CSS pixels, through the canvas's box.
  async toPage([x, y]) {
    if (!this.box) {
      this.box = await this.page.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return { left: r.left, top: r.top, width: r.width, height: r.height };
      });
      this.visible = (await this.state()).visible;
    }
    const [vw, vh] = this.visible;
    return { x: this.box.left + x * this.box.width / vw, y: this.box.top + (vh - y) * this.box.height / vh };
  }
  // A sprite's box [cx, cy, w, h] in design units as pixels of the canvas's screenshot [x0, y0, x1, y1].
  async pixelBox([x, y, w, h]) {
    const a = await this.toPage([x - w / 2, y + h / 2]), b = await this.toPage([x + w / 2, y - h / 2]);
    const s = this.device.scale, left = this.box.left, top = this.box.top;
    return [(a.x - left) * s, (a.y - top) * s, (b.x - left) * s, (b.y - top) * s];
  }
  async touch(type, points) {
    await this.client.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  }
  async tap(point) {
    const p = await this.toPage(point);
    await this.touch('touchStart', [{ x: p.x, y: p.y, id: 1 }]);
    await sleep(40);
    await this.touch('touchEnd', []);
    await sleep(60);
  }
  async drag(from, to, seconds = 0.3) {
    const a = await this.toPage(from), b = await this.toPage(to);
    const steps = Math.max(2, Math.round(seconds * 60));
    await this.touch('touchStart', [{ x: a.x, y: a.y, id: 1 }]);
    for (let i = 1; i <= steps; i++) {
      await sleep(16);
      const t = i / steps;
      await this.touch('touchMove', [{ x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t, id: 1 }]);
    }
    await this.touch('touchEnd', []);
  }
  // Taps the first (top-left) sprite on the screen that shows this frame or picture.
  async tapSprite(name, index = 0) {
    const boxes = await this.find(name);
    assert.ok(boxes.length > index, `${this.device.name}: no ${name} on the screen`);
    await this.tap(boxes[index]);
  }

  // The screen as the player sees it, kept and checked: not blank, and the
  // hook's screen is `layer`. The whole page is kept; the canvas's part is
// what is judged.
  async shot(label, layer) {
    const state = await this.waitForLayer(layer, 10);
    const file = path.join(shots, `${this.device.name}-${String(++this.step).padStart(2, '0')}-${label}.png`);
    await this.page.screenshot({ path: file });  // the whole page, as the player sees it
    await this.toPage([0, 0]);  // the canvas's box
    const { left: x, top: y, width, height } = this.box;
    const image = decodePng(await this.page.screenshot({ clip: { x, y, width, height } }));  // the game's frame alone
    const v = variety(image);
    assert.ok(v.colours > 200 && v.deviation > 8,
      `${this.device.name}: ${label} looks blank (${v.colours} colours, deviation ${v.deviation.toFixed(1)}): ${file}`);
    return { image, state, file };
  }
}

// Hides or shows the page as switching tabs does: the document's visibility
// changes and the browser's visibilitychange event reaches every listener
// (headless Chromium has no other tab to switch to).
function setPageHidden(page, hidden) {
  return page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// The native game's home screen in the same frame, for comparison; null
// when the native game isn't built.
function nativeHome(frameW, frameH, language) {
  if (!fs.existsSync(nativeGame)) return null;
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zandrel-web-native-'));
  const file = path.join(dir, 'home.png');
  execFileSync(nativeGame, ['--resources', resources, '--data-dir', path.join(dir, 'data'), '--platform', 'android',
    '--lang', language, '--frame', `${frameW}x${frameH}`, '--screenshot', file, '--after', '4'], { stdio: 'ignore' });
  const image = decodePng(fs.readFileSync(file));
  fs.rmSync(dir, { recursive: true, force: true });
  return image;
}

// Finds every listed object of the running game: the map dragged into each
// corner in turn, every listed object that shows there above the bar, off
// the clock and under no listed object drawn after it, tapped; each find
// confirmed by the hook's list. On a short screen (a phone's 1024 x 576
// less the bar) the corners leave a band of the map unseen, so what is left
// is then dragged to the middle of the view one object at a time.
async function findAll(game, language) {
  let state = await game.waitFor('the level', (s) => s.game && s.game.background && s.game.listed.length > 0);
  const objects = readLevel(resources, state.game.level, state.game.resource);
  const [vw, vh] = state.visible;
  const bar = (await game.find('ui04_bar.png'))[0];
  assert.ok(bar, 'no bar on the game screen');
  const barTop = bar[1] + bar[3] / 2;
  const clock = [vw / 2 - 120, 0, vw / 2 + 120, 138];
  const onMap = ([x, y]) => x > 8 && x < vw - 8 && y > barTop + 8 && y < vh - 8 &&
    !(x > clock[0] && x < clock[2] && y < clock[3]);
  const [bw, bh] = state.game.background;
  const corners = [[0, 0], [vw - bw, 0], [0, vh - bh], [vw - bw, vh - bh]];
  const inside = (o, [x, y]) => x >= o.x && x <= o.x + o.w && y >= o.y && y <= o.y + o.h;
  const listedTargets = () => objects.filter((o) => state.game && state.game.listed.includes(o.id));
  const toScreen = ([x, y]) => [x * state.game.zoom + state.game.offset[0], y * state.game.zoom + state.game.offset[1]];
  // A point of `target` a tap reaches now, or null.
  const tapPoint = (target, targets) => {
    for (const fy of [0.5, 0.35, 0.65, 0.2, 0.8])
      for (const fx of [0.5, 0.35, 0.65, 0.2, 0.8]) {
        const onBackground = [target.x + target.w * fx, target.y + target.h * fy];
        const p = toScreen(onBackground);
        const covered = targets.some((o) => o !== target && objects.indexOf(o) > objects.indexOf(target) &&
          inside(o, onBackground));
        if (onMap(p) && !covered) return p;
      }
    return null;
  };
  let taps = 0;
  // Taps every listed object that shows, until none more does.
  const tapWhatShows = async () => {
    for (let more = true; more && state.game && state.game.listed.length;) {
      more = false;
      const listed = state.game.listed;
      const targets = listedTargets();
      for (const target of targets) {
        const point = tapPoint(target, targets);
        if (!point) continue;
        await game.tap(point);
        taps++;
        state = await game.state();
        if (!state.game || !state.game.listed.includes(target.id) || state.game.listed.length < listed.length) {
          more = true;
          break;
        }
      }
    }
  };
  // Drags the map by `delta` (screen units) in steps that stay on the map's
  // part of the screen.
  const dragBy = async (delta) => {
    const midY = barTop + (vh - barTop) / 2;
    const stepX = 0.7 * vw, stepY = 0.7 * (vh - barTop);
    for (let n = 0; n < 6 && (Math.abs(delta[0]) > 1 || Math.abs(delta[1]) > 1); n++) {
      const d = [Math.max(-stepX, Math.min(stepX, delta[0])), Math.max(-stepY, Math.min(stepY, delta[1]))];
      await game.drag([vw / 2 - d[0] / 2, midY - d[1] / 2], [vw / 2 + d[0] / 2, midY + d[1] / 2]);
      await sleep(400);
      delta = [delta[0] - d[0], delta[1] - d[1]];
    }
    state = await game.state();
  };
  for (let round = 0; round < 2 && state.game && state.game.listed.length; round++) {
    for (const corner of corners) {
      if (!state.game || !state.game.listed.length) break;
      // Drags towards the corner until the map stops there: on a short
      // screen one drag moves it less than the map can go.
      const toRight = corner[0] === 0, toTop = corner[1] === 0;
      const from = [toRight ? 0.1 * vw : 0.9 * vw, toTop ? barTop + 0.1 * vh : 0.9 * vh];
      const to = [toRight ? 0.9 * vw : 0.1 * vw, toTop ? 0.9 * vh : barTop + 0.1 * vh];
      for (let drags = 0; drags < 4; drags++) {
        const before = JSON.stringify(state.game.offset);
        await game.drag(from, to);
        await sleep(500);
        state = await game.state();
        if (!state.game || JSON.stringify(state.game.offset) === before) break;
      }
      await tapWhatShows();
    }
  }
  for (let tries = 0; tries < 3 && state.game && state.game.listed.length; tries++) {
    for (const target of listedTargets()) {
      if (!state.game || !state.game.listed.includes(target.id)) continue;
      const centre = toScreen([target.x + target.w / 2, target.y + target.h / 2]);
      await dragBy([vw / 2 - centre[0], barTop + (vh - barTop) / 2 - centre[1]]);
      await tapWhatShows();
    }
  }
  assert.ok(!state.game || state.game.listed.length === 0,
    `${game.device.name}: objects left out of reach: ${state.game && state.game.listed.join(' ')}`);
  return taps;
}

async function playDevice(browser, base, device, language, report) {
  const context = await browser.newContext({ viewport: { width: device.width, height: device.height },
    deviceScaleFactor: device.scale, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  const client = await context.newCDPSession(page);
  const game = new Game(page, client, device);
  try {
    await page.goto(`${base}/?test&lang=${language}`);
    await game.waitForLayer('HomeLayer', 60);
    const firstLoad = await page.evaluate(() => performance.now());
    await sleep(800);  // the home screen's entrance
    const home = await game.shot('home', 'HomeLayer');
    const native = nativeHome(home.image.width, home.image.height, language);
    let likeNative = 'no native game to compare with';
    if (native) {
      const difference = blockDifference(home.image, native);
      assert.ok(difference < 14, `${device.name}: the home screen differs from the native game's by ${difference.toFixed(1)}`);
      likeNative = `the home screen ${difference.toFixed(1)} from the native game's`;
    }

    // The sound runs once the player has touched the page (headless
    // Chromium lets a page's sound start without a touch too, so that it
    // waited can't be seen here); the first tap opens the very first play's
    // tutorial.
    const audioState = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ?
      Module.SDL2.audioContext.state : 'none'));
    await game.tapSprite('ui01_btn_play.png');
    await sleep(200);
    assert.equal(await audioState(), 'running', `${device.name}: the first touch did not start the sound`);
    await game.shot('tutorial', 'GuideScene');
    if (device.playTutorial) await game.waitForLayer('LevelMapLayer', 30);
    else await game.tapSprite('tutorial_skip.png');
    await sleep(600);
    const levels = await game.shot('levels', 'LevelMapLayer');
    const slots = await game.find('ui03_frame.png');
    assert.ok(slots.length >= 3, `${device.name}: the level selection shows ${slots.length} frames`);
    await game.tap(slots[0]);
    await sleep(600);
    await game.shot('modes', 'ChooseModeLayer');
    await game.tapSprite('ui02_picture.png');
    await game.waitForLayer('GameScene', 20);
    await sleep(800);
    await game.shot('game', 'GameScene');

    // The page hidden (another tab, the phone's home button): the game
    // pauses and the records go out to the browser's storage; shown again,
    // it stays paused under its pause panel until the player plays on.
    const savesBefore = (await game.state()).storage.saved;
    await setPageHidden(page, true);
    await game.waitFor('the pause when the page is hidden', (s) => s.game && s.game.paused, 5);
    await game.waitFor('the copy out when the page is hidden',
      (s) => s.storage.saved > savesBefore && !s.storage.saving, 5);
    await setPageHidden(page, false);
    await sleep(800);
    const shown = await game.shot('paused', 'GameScene');
    assert.ok(shown.state.game.paused, `${device.name}: the game went on by itself when the page showed again`);
    await game.tapSprite('ui06_play.png');
    await game.waitFor('the game going on', (s) => s.game && !s.game.paused, 5);
    await sleep(600);  // the panel slides away

    const taps = await findAll(game, language);
    await game.waitFor('the finish panel', (s) => s.game && s.game.finished, 10);
    await sleep(1000);
    const finish = await game.shot('finished', 'GameScene');
    assert.ok(blockDifference(finish.image, levels.image) > 5, `${device.name}: the finish looks like the level selection`);
    // The records reach the browser's storage after the last save.
    await game.waitFor('the records saved', (s) => s.storage && !s.storage.saving && s.storage.saved > 0, 10);
    // The game's two stores: the records in the XML one, the first play and
    // the hints in the key-value one.
    const readStores = () => page.evaluate(() => ['/data/STUserDefault.xml', '/data/KeyValueStore.txt']
      .map((file) => Module.FS.readFile(file, { encoding: 'utf8' })));
    const stored = await readStores();

    // A new visit: the records are still there.
    await page.reload();
    game.box = null;
    await game.waitForLayer('HomeLayer', 60);
    const again = await readStores();
    assert.deepEqual(again, stored, `${device.name}: the stores after the reload differ from the ones saved`);
    assert.match(again[0], /key_complete_flag[^0-9]*[1-9]/, `${device.name}: no completed level in ${again[0]}`);
    assert.match(again[0], /key_level_picture_/, `${device.name}: no level completed in the picture mode: ${again[0]}`);
    assert.match(again[1], /key_first_play_game\tfalse/, `${device.name}: the first play is not kept: ${again[1]}`);
    await sleep(800);
    await game.tapSprite('ui01_btn_play.png');  // no tutorial any more: the level selection
    await game.waitForLayer('LevelMapLayer', 10);
    await sleep(600);
    const stars = await game.find('ui03_star.png');
    assert.ok(stars.length >= 1, `${device.name}: no star in the level selection after the reload`);
    // Where the first star shows now, the level selection of the first
    // visit showed an empty one.
    const after = await game.shot('levels-stars', 'LevelMapLayer');
    const starBox = await game.pixelBox(stars[0]);
    const change = regionDifference(after.image, levels.image, starBox);
    assert.ok(change > 20, `${device.name}: the first star looks as it did before the level was played (${change.toFixed(1)})`);
    report.push({ device: device.name, firstLoadMs: Math.round(firstLoad), taps, stars: stars.length });
    console.log(`ok ${device.name}: home after ${Math.round(firstLoad)} ms (${likeNative}), ${taps} taps, ` +
      `${stars.length} star(s) after the reload`);
  } catch (error) {
    console.log(log.slice(-40).join('\n'));
    throw error;
  } finally {
    await context.close();
  }
}

async function main() {
  for (const file of ['index.html', 'zandrel.js', 'zandrel.wasm', 'zandrel-core.data']) {
    if (!fs.existsSync(path.join(site, file))) {
      console.error(`web test: ${site}/${file} is missing: build the page with bash scripts/web.sh`);
      process.exit(1);
    }
  }
  fs.rmSync(shots, { recursive: true, force: true });
  fs.mkdirSync(shots, { recursive: true });
  const server = await serve();
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    // WebGL on the CPU where there is no GPU; root needs no sandbox.
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  });
  const report = [];
  let failed = false;
  try {
    for (const device of DEVICES) {
      try {
        await playDevice(browser, base, device, option('--lang') || 'en', report);
      } catch (error) {
        failed = true;
        console.log(`FAILED ${device.name}: ${error.message}`);
      }
    }
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`web test: screenshots in ${shots}`);
  process.exit(failed ? 1 : 0);
}

main();
