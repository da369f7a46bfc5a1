// The web build's smoke test, in headless Chromium: the page loads, the first frame draws the
// game, a touch reaches the game, and the settings file the game writes survives a reload (in the
// same bytes as the desktop build writes, when a desktop binary is given).
//   node web/smoke.mjs --modules DIR --dir build/web [--chromium /usr/bin/chromium]
//                      [--screenshot FILE] [--native build/test/orbitfall]
// DIR: the node_modules folder that holds puppeteer-core (scripts/test installs it once).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';

const args = Object.fromEntries(
    process.argv.slice(2).reduce((pairs, a, i, all) => {
      if (a.startsWith('--')) pairs.push([a.slice(2), all[i + 1]]);
      return pairs;
    }, []));
const puppeteer = createRequire(path.resolve(args.modules ?? 'node_modules', 'x.js'))('puppeteer-core');
const dir = path.resolve(args.dir ?? 'build/web');
const chromium = args.chromium ?? '/usr/bin/chromium';
const settingsPath = '/persist/config/settings.json';

let passed = 0, failed = 0;
function check(ok, what, detail = '') {
  if (ok) {
    passed++;
    console.log(`ok   ${what}${detail ? ': ' + detail : ''}`);
  } else {
    failed++;
    console.log(`FAIL ${what}${detail ? ': ' + detail : ''}`);
  }
  return ok;
}

// A static server for build/web on a free loopback port.
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream'};
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/$/, '/index.html');
  const file = path.join(dir, path.normalize(name));
  if (!file.startsWith(dir + path.sep) || !fs.existsSync(file)) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, {'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
                      'Cache-Control': 'no-store'});
  fs.createReadStream(file).pipe(res);
});
await new Promise(r => server.listen(0, '127.0.0.1', r));
const url = `http://127.0.0.1:${server.address().port}/?seed=7`;

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'orbitfall-smoke-'));
const flags = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
               '--autoplay-policy=user-gesture-required', '--window-size=540,960'];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');  // Chromium refuses root otherwise
const browser = await puppeteer.launch({executablePath: chromium, headless: true, args: flags,
                                        userDataDir: profile});
const errors = [];
try {
  const page = await browser.newPage();
  page.on('pageerror', e => errors.push(String(e)));
  page.on('console', m => { if (m.type() === 'error') errors.push(m.text()); });
  await page.setViewport({width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true});

  const firstFrame = async () => {
    await page.waitForFunction('window.orbitfallFirstFrameMs !== undefined || document.getElementById("status").textContent.startsWith("Orbitfall")',
                               {timeout: 120000, polling: 100});
    return page.evaluate('window.orbitfallFirstFrameMs');
  };
  await page.goto(url, {waitUntil: 'load'});
  const loadMs = await firstFrame();
  if (!check(loadMs !== undefined, 'the first frame draws', loadMs !== undefined ? `${loadMs.toFixed(0)} ms after navigation` : errors.join(' | '))) {
    throw new Error('the game did not start');
  }

  // Frame time: the page's frame rate, and the time the game's own passes take.
  const stats = () => page.evaluate(() => ({t: performance.now(), frames: Module._orbitfall_frames(),
                                           passMs: Module._orbitfall_pass_ms_total()}));
  await page.waitForFunction('Module._orbitfall_frames() >= 30', {timeout: 60000});
  const a = await stats();
  await new Promise(r => setTimeout(r, 4000));
  const b = await stats();
  const frames = b.frames - a.frames;
  const frameMs = (b.t - a.t) / Math.max(frames, 1), passMs = (b.passMs - a.passMs) / Math.max(frames, 1);
  check(frames > 0, 'frames keep coming', `${frames} frames in ${((b.t - a.t) / 1000).toFixed(1)} s: ` +
        `${frameMs.toFixed(1)} ms a frame, of which ${passMs.toFixed(1)} ms in the game's pass`);

  // The picture: mostly the game's dark space, with lit bodies and stars on it.
  const shot = await page.screenshot({type: 'png'});
  if (args.screenshot) fs.writeFileSync(args.screenshot, shot);
  const look = await page.evaluate(async (b64) => {
    const img = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
    const c = new OffscreenCanvas(img.width, img.height), g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, img.width, img.height).data;
    const counts = new Map();
    let bright = 0;
    for (let i = 0; i < px.length; i += 4) {
      const key = (px[i] << 16) | (px[i + 1] << 8) | px[i + 2];
      counts.set(key, (counts.get(key) ?? 0) + 1);
      if (0.3 * px[i] + 0.59 * px[i + 1] + 0.11 * px[i + 2] > 120) bright++;
    }
    let top = 0, topCount = 0;
    for (const [k, n] of counts) if (n > topCount) { top = k; topCount = n; }
    return {width: img.width, height: img.height, colours: counts.size, bright,
            dominant: [(top >> 16) & 255, (top >> 8) & 255, top & 255], share: topCount / (px.length / 4)};
  }, shot.toString('base64'));
  const [r, g, bl] = look.dominant;
  check(look.width === 540 && look.height === 960 && look.colours >= 64 && look.bright > 50 &&
            r < 40 && g < 40 && bl < 60 && bl >= r,
        'the frame shows the game', `${look.width}x${look.height}, ${look.colours} colours, ` +
        `${look.bright} bright pixels, dominant rgb(${look.dominant}) on ${(look.share * 100).toFixed(0)} %`);

  // A touch on the left half, held for a few frames, reaches the game's input.
  const touchesBefore = await page.evaluate('Module._orbitfall_touches_begun()');
  await page.touchscreen.touchStart(100, 600);
  await new Promise(r => setTimeout(r, 400));
  await page.touchscreen.touchEnd();
  await page.waitForFunction(`Module._orbitfall_touches_begun() > ${touchesBefore}`, {timeout: 10000})
      .then(() => check(true, 'a touch reaches the game'),
            () => check(false, 'a touch reaches the game', 'no touch began in the game\'s input'));

  // The settings the game wrote at start are in IndexedDB itself, not only in the page's memory.
  await page.waitForFunction('Module.orbitfallPersisted >= 1', {timeout: 20000}).catch(() => {});
  const before = await page.evaluate((p) => {
    try {
      return {text: new TextDecoder().decode(FS.readFile(p)), mtime: FS.stat(p).mtime.getTime()};
    } catch (e) { return null; }
  }, settingsPath);
  const stored = await page.evaluate((p) => new Promise((resolve) => {
    const open = indexedDB.open('/persist');
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get(p);
      get.onsuccess = () => resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
      get.onerror = () => resolve(null);
    };
  }), settingsPath);
  check(before !== null && stored === before.text, 'the settings file is stored in IndexedDB',
        before ? JSON.stringify(before.text) : 'no ' + settingsPath);

  // After a reload the game finds them: same bytes, and it did not write them again.
  await page.reload({waitUntil: 'load'});
  await firstFrame();
  const after = await page.evaluate((p) => {
    try {
      return {text: new TextDecoder().decode(FS.readFile(p)), mtime: FS.stat(p).mtime.getTime()};
    } catch (e) { return null; }
  }, settingsPath);
  check(before && after && after.text === before.text && after.mtime === before.mtime,
        'the settings survive a reload', after ? `mtime ${after.mtime} (was ${before?.mtime})` : 'gone');

  if (args.native && before) {
    const home = fs.mkdtempSync(path.join(os.tmpdir(), 'orbitfall-native-'));
    execFileSync(args.native, ['--headless', '--frames', '3', '--seed', '7', '--config-dir', home,
                               '--data-dir', home], {stdio: 'ignore'});
    const desktop = fs.readFileSync(path.join(home, 'settings.json'), 'utf8');
    check(desktop === before.text, 'the settings bytes match the desktop build\'s', JSON.stringify(desktop));
    fs.rmSync(home, {recursive: true, force: true});
  }
  check(errors.length === 0, 'no errors in the page', errors.slice(0, 3).join(' | '));
} catch (e) {
  check(false, 'the smoke test ran to the end', String(e));
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, {recursive: true, force: true});
}
console.log(`smoke: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
