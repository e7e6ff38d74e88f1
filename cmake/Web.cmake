# The browser build (emcmake): one program of the engine, game and app objects, linked with the
# libraries scripts/web/build-deps.sh built into TARN_WEB_PREFIX. Object libraries keep every
# object, as the shared libraries of the native build do, so no self-registering type is dropped.
set(TARN_WEB_PREFIX "" CACHE PATH "The browser libraries' prefix")
set(TARN_WEB_HOST_INCLUDE "" CACHE PATH "The build machine's header-only libraries, alone in a folder")
set(TARN_WEB_FLAGS -fexceptions)
add_compile_options(${TARN_WEB_FLAGS})
add_link_options(${TARN_WEB_FLAGS})

file(GLOB_RECURSE TARN_ENGINE_SOURCES CONFIGURE_DEPENDS engine/*.cpp)
add_library(tarn_engine OBJECT ${TARN_ENGINE_SOURCES})
target_include_directories(tarn_engine PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
# SDL's own folder comes first, before emscripten's old SDL 1 headers of the same names
# (<SDL.h>); the header-only JSON and command-line libraries come from the build machine's own
# packages.
target_include_directories(tarn_engine SYSTEM PUBLIC ${TARN_WEB_PREFIX}/include/SDL2 ${TARN_WEB_PREFIX}/include
  ${TARN_WEB_HOST_INCLUDE})
if(TARN_ASSERTS)
  target_compile_definitions(tarn_engine PUBLIC TARN_ASSERTS=1)
endif()

file(GLOB_RECURSE TARN_GAME_SOURCES CONFIGURE_DEPENDS game/*.cpp)
add_library(tarn_game OBJECT ${TARN_GAME_SOURCES})
target_include_directories(tarn_game PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/game)
target_link_libraries(tarn_game PUBLIC tarn_engine)

file(GLOB TARN_APP_SOURCES CONFIGURE_DEPENDS app/*.cpp)
add_executable(tarn-game ${TARN_APP_SOURCES})
target_link_libraries(tarn-game PRIVATE tarn_game tarn_engine)
target_compile_definitions(tarn-game PRIVATE TARN_SOURCE_DIR="")
set(TARN_WEB_LIBS SDL2_mixer SDL2_image SDL2_ttf freetype SDL2 sqlite3)
foreach(lib ${TARN_WEB_LIBS})
  target_link_libraries(tarn-game PRIVATE ${TARN_WEB_PREFIX}/lib/lib${lib}.a)
endforeach()
# The content and the fonts are packed beside the program and mounted at /content before main;
# the saved values live in IndexedDB (web/pre.js); the page's frame callback drives the game.
target_link_options(tarn-game PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1
  -sENVIRONMENT=web -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2 -lGL -lidbfs.js
  --js-library ${CMAKE_CURRENT_SOURCE_DIR}/web/library.js -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[tarn_sdl_page_helpers]
  --pre-js ${CMAKE_CURRENT_SOURCE_DIR}/web/pre.js
  --preload-file ${CMAKE_CURRENT_SOURCE_DIR}/content@/content)
set_target_properties(tarn-game PROPERTIES SUFFIX ".js")
set_property(TARGET tarn-game APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/pre.js
  ${CMAKE_CURRENT_SOURCE_DIR}/web/library.js)
# The page and its server sit beside the program.
configure_file(web/index.html ${CMAKE_CURRENT_BINARY_DIR}/index.html COPYONLY)
