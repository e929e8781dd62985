// Makes the site from what the link made: the page, the script, the WebAssembly and the
// service worker all carry one build stamp, a hash of the page, the service worker and
// what the link made. The page knows its own stamp, the script says its stamp as it
// starts, and the WebAssembly carries its stamp in a custom section ("nsbuild"), so the
// page can tell that all three came from one build; the service worker names its cache
// after the stamp. Run by the build after every link of the game:
//   node StampBuild.mjs LINKED_DIR WEB_SOURCE_DIR SITE_DIR
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';

const [linked, source, site] = process.argv.slice(2);
const page = readFileSync(`${source}/index.html`, 'utf8');
const worker = readFileSync(`${source}/sw.js`, 'utf8');
const script = readFileSync(`${linked}/numberstreet.js`);
const wasm = readFileSync(`${linked}/numberstreet.wasm`);
const hash = createHash('sha256');
for (const part of [page, worker, script, wasm]) hash.update(part);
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
