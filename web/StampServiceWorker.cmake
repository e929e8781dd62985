# Writes the site's service worker with the name of this build's cache: a hash of the
# script and the WebAssembly that the build just made. Run after every link of the game.
file(SHA256 ${SITE}/numberstreet.js js)
file(SHA256 ${SITE}/numberstreet.wasm wasm)
string(SHA256 both "${js}${wasm}")
string(SUBSTRING ${both} 0 16 NS_BUILD)
configure_file(${SOURCE} ${SITE}/sw.js @ONLY)
