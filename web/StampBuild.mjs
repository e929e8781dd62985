// Makes the site from what the link made: the page, the script, the WebAssembly and the
// service worker all carry one build stamp, a hash of every file the service worker keeps,
// each as it is shipped (the page and the worker already shortened; where the stamp goes
// they still hold the fixed token it replaces), so that no change to a shipped file, its shortening's included, ships
// under an old stamp: a returning player's worker would keep the old cache. The page knows
// its own stamp, the script says its stamp as it starts, and the WebAssembly carries its
// stamp in a custom section ("nsbuild"), so the page can tell that all three came from one
// build; the service worker names its cache after the stamp. Run by the build after every
// link of the game, once the page and the worker are shortened beside the script:
//   node StampBuild.mjs LINKED_DIR SITE_DIR
// LINKED_DIR holds the page, the worker, the script and the WebAssembly without the stamp;
// SITE_DIR the rest of what the worker keeps (the manifest, the icons), and the four are
// written there with the stamp.
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';

const [linked, site] = process.argv.slice(2);
const stamped = ['index.html', 'sw.js', 'numberstreet.js', 'numberstreet.wasm'];
const page = readFileSync(`${linked}/index.html`, 'utf8');
const worker = readFileSync(`${linked}/sw.js`, 'utf8');
const script = readFileSync(`${linked}/numberstreet.js`);
const wasm = readFileSync(`${linked}/numberstreet.wasm`);

// What the worker keeps, by its own list; the worker itself is fetched by the browser.
const list = worker.match(/FILES\s*=\s*\[([^\]]*)\]/);
if (!list) throw new Error(`${linked}/sw.js: no list of FILES`);
const kept = [...list[1].matchAll(/['"]\.\/([^'"]+)['"]/g)].map(m => m[1]);
const hash = createHash('sha256');
for (const file of ['sw.js', ...kept]) {
  const bytes = stamped.includes(file) ? readFileSync(`${linked}/${file}`) : readFileSync(`${site}/${file}`);
  // Each file's name and length before it: no two sets of files hash alike by moving bytes
  // from one to the next.
  hash.update(`${file} ${bytes.length}\n`);
  hash.update(bytes);
}
const build = hash.digest('hex').slice(0, 16);

// A custom section: id 0, its size, the name's length and the name, then the payload.
const leb = n => { const out = []; do { let b = n & 127; n >>>= 7; if (n) b |= 128; out.push(b); } while (n); return out; };
const name = Buffer.from('nsbuild'), payload = Buffer.from(build);
const body = Buffer.concat([Buffer.from(leb(name.length)), name, payload]);
const section = Buffer.concat([Buffer.from([0, ...leb(body.length)]), body]);

writeFileSync(`${site}/index.html`, page.replaceAll('@NS_BUILD@', build));
writeFileSync(`${site}/sw.js`, worker.replaceAll('@NS_BUILD@', build));
writeFileSync(`${site}/numberstreet.js`,
              Buffer.concat([Buffer.from(`if(typeof Module!="undefined")Module.nsScriptBuild="${build}";\n`), script]));
writeFileSync(`${site}/numberstreet.wasm`, Buffer.concat([wasm, section]));
