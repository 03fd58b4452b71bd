# The web page: the game as cooravel.html/.js/.wasm, its content and a subset of the font packed
# into cooravel.data, the page's own script, and the driver reachable from that script.

target_sources(cooravel_game_app PRIVATE ${PROJECT_SOURCE_DIR}/app/page_driver.cpp)
set_target_properties(cooravel PROPERTIES SUFFIX ".html")

# Only the characters the game's own text uses, the printable ASCII range and the common Chinese
# characters (for typed names) are kept: the whole font would be most of the page.
file(GLOB_RECURSE COORAVEL_TEXT_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/frame/*.cpp ${PROJECT_SOURCE_DIR}/level/*.cpp ${PROJECT_SOURCE_DIR}/fruits/*.cpp
  ${PROJECT_SOURCE_DIR}/modes/*.cpp ${PROJECT_SOURCE_DIR}/menus/*.cpp ${PROJECT_SOURCE_DIR}/publisher/*.cpp
  ${PROJECT_SOURCE_DIR}/content/*.cpp ${PROJECT_SOURCE_DIR}/content/*.h ${PROJECT_SOURCE_DIR}/content/*.json
  ${PROJECT_SOURCE_DIR}/app/*.cpp ${PROJECT_SOURCE_DIR}/engine/*.cpp)
set(COORAVEL_WEB_FONT ${CMAKE_BINARY_DIR}/page/fonts/cooravel.ttf)
set(COORAVEL_FONT_SOURCE "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" CACHE FILEPATH
    "The font the web page's subset is cut from")
add_custom_command(OUTPUT ${COORAVEL_WEB_FONT}
  COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/web/subset_font.py ${COORAVEL_FONT_SOURCE} ${COORAVEL_WEB_FONT}
          ${COORAVEL_TEXT_SOURCES}
  DEPENDS ${PROJECT_SOURCE_DIR}/web/subset_font.py ${COORAVEL_TEXT_SOURCES}
  COMMENT "Cutting the page's font down to the game's characters")
add_custom_target(cooravel_web_font DEPENDS ${COORAVEL_WEB_FONT})
add_dependencies(cooravel cooravel_web_font)

set(page_files ${PROJECT_SOURCE_DIR}/web/shell.html ${PROJECT_SOURCE_DIR}/web/page.js
    ${PROJECT_SOURCE_DIR}/web/library_functions.json)
set_property(TARGET cooravel APPEND PROPERTY LINK_DEPENDS ${page_files} ${COORAVEL_WEB_FONT})
target_link_options(cooravel PRIVATE
  "SHELL:--shell-file ${PROJECT_SOURCE_DIR}/web/shell.html"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/page.js"
  # The content's data files only; the code beside them is compiled in.
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
  "SHELL:--exclude-file *.cpp" "SHELL:--exclude-file *.h" "SHELL:--exclude-file *.md"
  "SHELL:--exclude-file *.txt" "SHELL:--exclude-file *.py"
  "SHELL:--preload-file ${COORAVEL_WEB_FONT}@/fonts/cooravel.ttf"
  -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sEXIT_RUNTIME=0
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']"
  # SDL's audio resumes the browser's audio context on the first tap or key through these.
  # (The names start with '$', which no shell quoting survives both CMake and Ninja, hence a file.)
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/library_functions.json
  # The page minifier of this toolchain crashes on the shell.
  -sMINIFY_HTML=0)

# The site: build/web/site/ holds only what a web server needs (the page, script, wasm and data,
# the offline worker, the app manifest and its icons, each with its precompressed copies), never
# the build's own files. The icons are drawn by the game's art code, run by node.
find_program(COORAVEL_NODE node REQUIRED)
set(COORAVEL_SITE ${CMAKE_BINARY_DIR}/site)
set(icon_dir ${CMAKE_BINARY_DIR}/page/icons)
add_custom_command(OUTPUT ${icon_dir}/icon-192.png ${icon_dir}/icon-512.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
  COMMAND ${COORAVEL_NODE} $<TARGET_FILE:art_app_icon> ${icon_dir}/icon-192.png 192
  COMMAND ${COORAVEL_NODE} $<TARGET_FILE:art_app_icon> ${icon_dir}/icon-512.png 512
  DEPENDS art_app_icon
  COMMENT "Drawing the web page's icons")
set(site_stamp ${CMAKE_BINARY_DIR}/page/site.stamp)
add_custom_command(OUTPUT ${site_stamp}
  COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/web/make_site.py $<TARGET_FILE_DIR:cooravel>
          ${PROJECT_SOURCE_DIR}/web ${COORAVEL_SITE} ${icon_dir}/icon-192.png ${icon_dir}/icon-512.png
  COMMAND ${CMAKE_COMMAND} -E touch ${site_stamp}
  DEPENDS cooravel $<TARGET_FILE:cooravel> ${icon_dir}/icon-192.png ${icon_dir}/icon-512.png
          ${PROJECT_SOURCE_DIR}/web/make_site.py ${PROJECT_SOURCE_DIR}/web/offline_worker.js
          ${PROJECT_SOURCE_DIR}/web/manifest.webmanifest
  COMMENT "Making the web site folder (precompressed)")
add_custom_target(cooravel_site ALL DEPENDS ${site_stamp})
