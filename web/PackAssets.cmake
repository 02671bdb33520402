# Makes the page's assets from a native build's: the images of every scale (the review contact
# sheet left out) quantised to 8-bit palettes, which quarters what a phone downloads before the
# menu, and every WAV as Ogg Vorbis with a list for the page.
# Run with -DFROM=<assets> -DPACKED=<dir>; web/publish.mjs lays out the site from them.
find_program(PNGQUANT pngquant REQUIRED)
find_program(OGGENC oggenc REQUIRED)

file(REMOVE_RECURSE ${PACKED}/images ${PACKED}/sounds ${PACKED}/icons)
file(MAKE_DIRECTORY ${PACKED}/images ${PACKED}/sounds ${PACKED}/icons)
# The desktop's and the install icons are the page's, not the game's: they stay out of the art.
file(GLOB images ${FROM}/images/*)
list(FILTER images EXCLUDE REGEX "/(contact_sheet\\.png|app_icon(_[0-9]+)?\\.(png|svg)|web_icon_.*\\.png)$")
file(COPY ${images} DESTINATION ${PACKED}/images)
file(GLOB icons ${FROM}/images/web_icon_*.png)
file(COPY ${icons} DESTINATION ${PACKED}/icons)

# Without dithering the smooth backgrounds stay small (the slowest, most careful palettes: 4%
# fewer bytes than the fast ones); status 98/99 means the palette would not
# be smaller or good enough, and the original stays.
file(GLOB_RECURSE pngs ${PACKED}/images/*.png)
execute_process(COMMAND ${PNGQUANT} --quality=0-90 --nofs --speed 1 --force --skip-if-larger --ext .png -- ${pngs}
                RESULT_VARIABLE quantised)
if(NOT quantised MATCHES "^(0|98|99)$")
  message(FATAL_ERROR "pngquant failed (${quantised})")
endif()
# The icons' soft glow bands without dithering; dithered, it keeps its look at a third of the bytes.
file(GLOB icons ${PACKED}/icons/*.png)
execute_process(COMMAND ${PNGQUANT} --quality=0-90 --speed 3 --force --skip-if-larger --ext .png -- ${icons}
                RESULT_VARIABLE quantised)
if(NOT quantised MATCHES "^(0|98|99)$")
  message(FATAL_ERROR "pngquant failed on the icons (${quantised})")
endif()

file(GLOB wavs ${FROM}/sounds/*.wav)
# The music is most of the sound's bytes: at quality 1 (about 70 kbit/s) it loses nothing a
# phone's speaker tells apart and is 90 KB lighter; the short effects keep quality 3.
foreach(wav ${wavs})
  get_filename_component(name ${wav} NAME_WE)
  set(quality 3)
  if(name STREQUAL "music")
    set(quality 1)
  endif()
  execute_process(COMMAND ${OGGENC} --quiet -q ${quality} -o ${PACKED}/sounds/${name}.ogg ${wav} RESULT_VARIABLE encoded)
  if(NOT encoded EQUAL 0)
    message(FATAL_ERROR "oggenc failed on ${wav}")
  endif()
endforeach()
file(TOUCH ${PACKED}/stamp)
