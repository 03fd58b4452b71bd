# Settings of the web build (emscripten): where scripts/build-web.sh installed the libraries, and
# the flags the browser toolchain needs. Included before everything else when EMSCRIPTEN is set.

set(COORAVEL_WEB_PREFIX "$ENV{HOME}/.cache/cooravel-web/prefix" CACHE PATH
    "Where scripts/build-web.sh installed SDL2, SDL2_ttf, FreeType, SQLite, Box2D and the header-only libraries")
if(NOT EXISTS ${COORAVEL_WEB_PREFIX}/.built)
  message(FATAL_ERROR "no web libraries in ${COORAVEL_WEB_PREFIX}: run scripts/build-web.sh")
endif()
# The toolchain only searches its own system root; the libraries' prefix joins it.
list(APPEND CMAKE_FIND_ROOT_PATH ${COORAVEL_WEB_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${COORAVEL_WEB_PREFIX})
set(ENV{PKG_CONFIG_LIBDIR} ${COORAVEL_WEB_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# try/catch is used (the driver's JSON, the config file); the toolchain turns it off by default.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# A sequence that awaits another hands over to it with a tail call (symmetric transfer), which
# WebAssembly only has as an extension: every current browser has it (Chrome 112, Firefox 121,
# Safari 18.2 and later).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
# Headers the toolchain's C++ library lacks under their C++20 names.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/web/include)
# The shim's names lead to std::experimental, which this compiler warns will go (it has, in later ones).
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The libraries are built static only, and name their targets so; the modules use the usual names.
# The toolchain's own SDL2 package only points at its ports, which would be downloaded.
set(SDL2_DIR ${COORAVEL_WEB_PREFIX}/lib/cmake/SDL2 CACHE PATH "SDL2 built for the web" FORCE)
set(SDL2_ttf_DIR ${COORAVEL_WEB_PREFIX}/lib/cmake/SDL2_ttf CACHE PATH "SDL2_ttf built for the web" FORCE)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
foreach(lib SDL2 SDL2_ttf)
  if(NOT TARGET ${lib}::${lib})
    set_target_properties(${lib}::${lib}-static PROPERTIES IMPORTED_GLOBAL TRUE)
    add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
  endif()
endforeach()
