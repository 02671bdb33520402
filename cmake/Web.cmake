# The browser build (emscripten): no SDL, curl or threads; the header-only libraries come from
# Debian's own copies, seen through a folder of their own so that no other system header leaks in.
set(web_includes ${CMAKE_BINARY_DIR}/web-includes)
file(MAKE_DIRECTORY ${web_includes})
file(CREATE_LINK /usr/include/nlohmann ${web_includes}/nlohmann SYMBOLIC)

add_library(web_platform INTERFACE)
target_include_directories(web_platform SYSTEM INTERFACE ${web_includes})
# Optimised for size: every byte is downloaded before the first frame, and a frame's work is a
# fraction of a millisecond either way. The WebAssembly memory never shrinks back, and with the
# pictures decoded by the browser play needs about 7 MB of it (5 MB of that the stack): it starts
# at 8 MB and may still grow.
target_compile_options(web_platform INTERFACE -fwasm-exceptions $<$<CONFIG:Release>:-Os>)
target_link_options(web_platform INTERFACE -fwasm-exceptions $<$<CONFIG:Release>:-Os> -sFETCH=1 -lidbfs.js -lopenal
                    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=8MB -sENVIRONMENT=web
                    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/engine/web/WebStorage.pre.js"
                    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/engine/web/BrowserPictures.pre.js")
