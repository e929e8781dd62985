// The browser build compiles stb_truetype itself; on the desktop Debian's libstb has it.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
