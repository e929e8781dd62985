// Shortens what a first visit downloads, in place: the local names of a script (every
// function's own variables and arguments; no top-level name: Module, FS, IDBFS and the
// page's own keep theirs), and of a page its inline script likewise, its comments and the
// indentation of its style. With the parser and mangler that come with emscripten: the link
// only strips the spaces of a build made without the closure compiler, which Debian does not
// carry in a version emscripten can use. About 6 KB off the gzipped game script and 3 KB off
// the page and the service worker. Run by the build after every link of the game:
//   node ShortenScript.mjs EMSCRIPTEN_ROOT FILE...   (.js or .html)
import { createRequire } from 'node:module';
import { readFileSync, writeFileSync } from 'node:fs';

const [root, ...files] = process.argv.slice(2);
// emscripten's own optimiser finds acorn where this does (Debian's, through NODE_PATH).
const require = createRequire(`${root}/tools/acorn-optimizer.js`);
const acorn = require('acorn');
const terser = require(`${root}/third_party/terser/terser.js`);

function shorten(source, file) {
  const ast = terser.AST_Node.from_mozilla_ast(acorn.parse(source, { ecmaVersion: 2021 }));
  ast.figure_out_scope();
  ast.compute_char_frequency();
  ast.mangle_names({});
  const out = ast.print_to_string({ beautify: false });
  if (out.length < source.length / 5) throw new Error(`${file}: the shortened script is suspiciously small`);
  return out;
}

for (const file of files) {
  const source = readFileSync(file, 'utf8');
  let out;
  if (file.endsWith('.html')) {
    out = source.replace(/<script>\n?([\s\S]*?)<\/script>/g, (all, code) => `<script>${shorten(code, file)}</script>`)
      .replace(/<style>[\s\S]*?<\/style>/g, style => style.replace(/\/\*[\s\S]*?\*\//g, '').replace(/\n\s+/g, '\n'))
      .replace(/<!--[\s\S]*?-->\n?/g, '');
  } else {
    out = shorten(source, file);
  }
  writeFileSync(file, out);
}
