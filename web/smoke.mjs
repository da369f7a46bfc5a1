// The web build's smoke test, in headless Chromium at phone size with touch: the page loads, the
// first frame draws the game, taps press the menus' buttons, touches steer, and the files the game
// writes survive a reload (and at the first start are the desktop build's bytes, when a desktop
// binary is given).
//   node web/smoke.mjs --modules DIR --dir build/web [--chromium /usr/bin/chromium]
//                      [--shots DIR] [--native build/test/orbitfall]
// DIR of --shots: menu.png, tutorial.png, run.png and steered.png, at 540x960.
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
if (args.shots) fs.mkdirSync(args.shots, {recursive: true});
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
// A link cannot move the saves: the page ignores ?data-dir (the files must still be in IndexedDB).
const url = `http://127.0.0.1:${server.address().port}/?seed=7&data-dir=/tmp`;

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'orbitfall-smoke-'));
// No calls home (a closed network refuses them, and a browser waiting on them is slow to start),
// a profile of its own, and shared memory in /tmp (a container's /dev/shm is often tiny).
const flags = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
               '--autoplay-policy=user-gesture-required', '--window-size=540,960',
               '--disable-background-networking', '--disable-component-update', '--disable-sync',
               '--no-first-run', '--disable-quic', '--disable-dev-shm-usage'];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');  // Chromium refuses root otherwise
// Every wait ends on what the page does; the timeouts are only there for a page that never does it,
// and are long because a small machine draws these frames in software.
const launched = Date.now();
const browser = await puppeteer.launch({executablePath: chromium, headless: true, args: flags,
                                        userDataDir: profile, timeout: 120000,
                                        protocolTimeout: 300000})
    .catch((e) => {
      console.log(`FAIL the browser starts: ${chromium}: ${e.message}`);
      fs.rmSync(profile, {recursive: true, force: true});
      process.exit(1);
    });
console.log(`smoke: ${await browser.version()} started in ${Date.now() - launched} ms`);
const errors = [];
try {
  const page = await browser.newPage();
  page.on('pageerror', e => errors.push(String(e)));
  page.on('console', m => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('crash', () => errors.push('the page crashed'));
  page.setDefaultTimeout(120000);
  page.setDefaultNavigationTimeout(120000);
  await page.setViewport({width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true});

  const firstFrame = async () => {
    await page.waitForFunction('window.orbitfallFirstFrameMs !== undefined || document.getElementById("status").textContent.startsWith("Orbitfall")',
                               {timeout: 120000, polling: 100});
    return page.evaluate('window.orbitfallFirstFrameMs');
  };
  const frameCount = () => page.evaluate('Module._orbitfall_frames()');
  // True once the game has drawn n more frames.
  const framesPass = async (n, timeout = 60000) => {
    const from = await frameCount();
    return page.waitForFunction((f) => Module._orbitfall_frames() >= f, {timeout, polling: 50}, from + n)
        .then(() => true, () => false);
  };
  await page.goto(url, {waitUntil: 'load'});
  const loadMs = await firstFrame().catch(async (e) => {
    errors.unshift(`no first frame: ${e.message}; the page says ${JSON.stringify(await page.evaluate(
        () => document.getElementById('status').textContent).catch(() => '?'))}`);
    return undefined;
  });
  if (!check(loadMs !== undefined, 'the first frame draws', loadMs !== undefined ? `${loadMs.toFixed(0)} ms after navigation` : errors.join(' | '))) {
    throw new Error('the game did not start');
  }

  // Frame time: the page's frame rate, and the time the game's own passes take.
  const stats = () => page.evaluate(() => ({t: performance.now(), frames: Module._orbitfall_frames(),
                                           passMs: Module._orbitfall_pass_ms_total()}));
  await page.waitForFunction('Module._orbitfall_frames() >= 30', {timeout: 120000, polling: 100});
  const a = await stats();
  await new Promise(r => setTimeout(r, 4000));
  const b = await stats();
  const frames = b.frames - a.frames;
  const frameMs = (b.t - a.t) / Math.max(frames, 1), passMs = (b.passMs - a.passMs) / Math.max(frames, 1);
  check(frames > 0, 'frames keep coming', `${frames} frames in ${((b.t - a.t) / 1000).toFixed(1)} s: ` +
        `${frameMs.toFixed(1)} ms a frame, of which ${passMs.toFixed(1)} ms in the game's pass`);

  // The picture: mostly the game's dark space, with lit bodies, stars and the menu on it.
  const look = async (name) => {
    const shot = await page.screenshot({type: 'png'});
    if (args.shots) fs.writeFileSync(path.join(args.shots, name), shot);
    return page.evaluate(async (b64) => {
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
  };
  const showsGame = (what, l) => {
    const [r, g, bl] = l.dominant;
    return check(l.width === 540 && l.height === 960 && l.colours >= 64 && l.bright > 50 &&
                     r < 40 && g < 40 && bl < 60 && bl >= r,
                 what, `${l.width}x${l.height}, ${l.colours} colours, ${l.bright} bright pixels, ` +
                     `dominant rgb(${l.dominant}) on ${(l.share * 100).toFixed(0)} %`);
  };
  showsGame('the first screen shows the game', await look('menu.png'));

  // The page's files (the game's folders in memory) and what IndexedDB holds of them.
  const filesNow = () => page.evaluate(() => {
    const out = {};
    for (const dir of ['/persist/config', '/persist/data']) {
      if (!FS.analyzePath(dir).exists) continue;
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..' || !FS.isFile(FS.stat(`${dir}/${name}`).mode)) continue;
        const p = `${dir}/${name}`;
        out[p] = {bytes: Array.from(FS.readFile(p)).join(','), mtime: FS.stat(p).mtime.getTime()};
      }
    }
    return out;
  });
  const filesStored = () => page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('/persist');
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      const all = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
      const out = {};
      all.onsuccess = () => {
        const c = all.result;
        if (!c) return resolve(out);
        const v = c.value.contents;  // a file's bytes, kept as a signed view
        if (v) out[c.key] = Array.from(new Uint8Array(v.buffer, v.byteOffset, v.byteLength)).join(',');
        c.continue();
      };
      all.onerror = () => resolve(null);
    };
  }));
  // The copy to IndexedDB that the last write started has ended (a later check says if not).
  const settled = () => page.waitForFunction('!Module.orbitfallPersistBusy()', {timeout: 60000, polling: 50})
      .catch(() => console.log('note: the copy to IndexedDB was still running after 60 s'));
  // What the game writes at its first start, for the desktop build's bytes below.
  await settled();
  const firstStart = await filesNow();

  // The game's objects by name (orbitfall_object), and taps on its buttons where the page shows them.
  const object = (name) => page.evaluate(
      (n) => JSON.parse(Module.ccall('orbitfall_object', 'string', ['string'], [n])), name);
  // '' once the object is (in)active, else what it is after the timeout.
  const waitActive = (name, active, timeout = 60000) => page.waitForFunction(
      (n, a) => {
        const o = JSON.parse(Module.ccall('orbitfall_object', 'string', ['string'], [n]));
        return o !== null && o.active === a;
      }, {timeout, polling: 50}, name, active).then(
      () => '', async () => `${name} is not ${active ? 'active' : 'inactive'} after ${timeout / 1000} s: ` +
                            JSON.stringify(await object(name)));
  // A tap in the middle of the object's rectangle: '' when it was made, else why not.
  const tap = async (name) => {
    const o = await object(name);
    if (!o || !o.active || !o.rect) return `${name} cannot be tapped: ${JSON.stringify(o)}`;
    const box = await page.evaluate(() => {
      const r = Module.canvas.getBoundingClientRect();
      return {left: r.left, top: r.top, width: r.width, height: r.height};
    });
    const [x0, y0, x1, y1] = o.rect, [w, h] = o.screen;
    await page.touchscreen.tap(box.left + (x0 + x1) / 2 * box.width / w,
                               box.top + (h - (y0 + y1) / 2) * box.height / h);
    return '';
  };

  // A tap on PLAY reaches the game's button: the first run opens the tutorial, whose GOT IT
  // starts the run.
  const touchesBefore = await page.evaluate('Module._orbitfall_touches_begun()');
  let why = await tap('PlayButton') || await waitActive('TutorialClose', true);
  check(!why, 'a tap on PLAY opens the first run\'s tutorial', why);
  const touchesAfter = await page.evaluate('Module._orbitfall_touches_begun()');
  check(touchesAfter > touchesBefore, 'the tap reached the game as a touch',
        `touches begun: ${touchesBefore} before, ${touchesAfter} after`);
  await framesPass(5);
  if (args.shots) fs.writeFileSync(path.join(args.shots, 'tutorial.png'), await page.screenshot());
  why = await tap('TutorialClose') || await waitActive('PauseButton', true);
  check(!why, 'a tap on GOT IT starts the run', why);
  await new Promise(r => setTimeout(r, 1000));
  await framesPass(10);
  showsGame('the run shows the game', await look('run.png'));

  // A touch held left of the middle turns the meteor one way, right of it the other. The touch is
  // held until the meteor has turned 20 degrees (at most 60 s), the turn summed between looks so
  // that slow frames cannot wrap it round; then a few frames let the turn settle. The field is
  // live, so the meteor may be destroyed meanwhile (slow frames fly it in long steps): then
  // LostRestartButton starts another run and the pair is tried again, three times at most.
  const yaw = async () => (await object('Player')).yaw;
  const turn = (from, to) => ((to - from + 540) % 360) - 180;
  const lost = async () => (await object('LostMenu'))?.active === true;
  const holdTurn = async (x, y) => {
    let last = await yaw(), total = 0;
    await page.touchscreen.touchStart(x, y);
    for (const until = Date.now() + 60000; Math.abs(total) < 20 && Date.now() < until && !(await lost());) {
      await new Promise(r => setTimeout(r, 50));
      const now = await yaw();
      total += turn(last, now);
      last = now;
    }
    await page.touchscreen.touchEnd();
    await framesPass(3);
    return total;
  };
  let left = 0, right = 0;
  const tries = [];
  for (let attempt = 1; attempt <= 3; attempt++) {
    left = await holdTurn(60, 720);
    right = await holdTurn(480, 720);
    if (!(await lost())) break;
    tries.push(`run ${attempt} was lost while steering (${left.toFixed(1)}, ${right.toFixed(1)})`);
    const restarted = await tap('LostRestartButton') || await waitActive('PauseButton', true);
    if (restarted) {
      tries.push(restarted);
      break;
    }
    await framesPass(3);
  }
  check(Math.abs(left) > 1 && Math.abs(right) > 1 && Math.sign(left) !== Math.sign(right),
        'touches left and right of the middle steer opposite ways',
        `${left.toFixed(1)} and ${right.toFixed(1)} degrees` + (tries.length ? `; ${tries.join('; ')}` : ''));
  await look('steered.png');

  // What the game wrote (the settings and the player's record at start, the record again when the
  // tutorial was seen) is in IndexedDB itself, not only in the page's memory.
  await settled();
  const written = await filesNow();
  const stored = await filesStored();
  const names = Object.keys(written).sort();
  check(written[settingsPath] !== undefined && names.length >= 2 && stored !== null &&
            names.every(n => stored[n] === written[n].bytes),
        'the files the game wrote are stored in IndexedDB',
        names.map(n => `${n}${stored && stored[n] === written[n].bytes ? '' : ' (not as written)'}`).join(', '));

  // After a reload the game finds them: the same bytes, not written again, and PLAY goes straight
  // into the run because the tutorial is remembered.
  await page.reload({waitUntil: 'load'});
  await firstFrame();
  const reloaded = await filesNow();
  const changed = names.filter(n => !(reloaded[n] && reloaded[n].bytes === written[n].bytes &&
                                      reloaded[n].mtime === written[n].mtime));
  check(changed.length === 0, 'the files survive a reload unchanged',
        changed.length ? `lost or changed: ${changed.join(', ')}` : names.join(', '));
  why = await tap('PlayButton') || await waitActive('PauseButton', true);
  if (!why && (await object('TutorialClose')).active) why = 'the tutorial opened again';
  check(!why, 'after a reload PLAY starts the run without the tutorial', why);

  if (args.native) {
    const home = fs.mkdtempSync(path.join(os.tmpdir(), 'orbitfall-native-'));
    execFileSync(args.native, ['--headless', '--frames', '3', '--seed', '7', '--config-dir', home,
                               '--data-dir', home], {stdio: 'ignore'});
    const same = ['config/settings.json', 'data/player.dta'].map((f) => {
      const file = path.join(home, path.basename(f));
      const desktop = fs.existsSync(file) ? Array.from(fs.readFileSync(file)).join(',') : null;
      return [f, desktop !== null && firstStart[`/persist/${f}`]?.bytes === desktop];
    });
    check(same.every(([, ok]) => ok), 'the first start writes the desktop build\'s bytes',
          same.map(([f, ok]) => `${f} ${ok ? 'same' : 'differs'}`).join(', '));
    fs.rmSync(home, {recursive: true, force: true});
  }
  check(errors.length === 0, 'no errors in the page', errors.slice(0, 3).join(' | '));

  // A start that fails shows why in the page, instead of the loading text.
  await page.goto(url.replace('?seed=7', '?scene=Nope'), {waitUntil: 'load'});
  const status = await page.waitForFunction(
      () => document.getElementById('status').textContent.startsWith('Orbitfall cannot run here'),
      {timeout: 120000, polling: 100}).then(() => page.evaluate(
      () => document.getElementById('status').textContent), () => null);
  check(status !== null && status.includes('no scene named "Nope"'), 'a failed start says why',
        JSON.stringify(status ?? 'the page still says: ' + 'loading'));
} catch (e) {
  check(false, 'the smoke test ran to the end', `${e.stack ?? e}` +
        (errors.length ? `\n  page errors: ${errors.slice(0, 5).join(' | ')}` : ''));
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, {recursive: true, force: true});
}
console.log(`smoke: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
