# The WebAssembly build for the page (tools/web_build.sh): the same calculation, schematic,
# console and graphics sources, with the page's canvas as the window adapter. No SDL and no
# libpng: the page saves its screen through the canvas.
file(GLOB web_sources CONFIGURE_DEPENDS
    calc/*.cpp schematic/*.cpp app/*.cpp
    platform/*.cpp platform/core/*.cpp platform/os/*.cpp platform/display/*.cpp)
list(FILTER web_sources EXCLUDE REGEX "/app/[a-z_]*main\\.cpp$|/app/web_entry\\.cpp$")
# web_png_encoding.cpp stands in for libpng's encoder and its loader.
list(FILTER web_sources EXCLUDE REGEX "/platform/os/png_encoding\\.cpp$|/platform/os/png_loader\\.cpp$")
# No terminfo in the page: web_terminal_capabilities.cpp says there is no terminal, and
# web_standard_error.cpp that standard error is none either.
list(FILTER web_sources EXCLUDE REGEX "/platform/os/terminal_capabilities\\.cpp$|/platform/os/terminfo_loader\\.cpp$|/platform/os/standard_error\\.cpp$")
# The page's canvas is the one window adapter; SDL2 is not there to load.
list(FILTER web_sources EXCLUDE REGEX "/platform/display/window_[a-z]+\\.cpp$|/platform/display/sdl_loader\\.cpp$")
list(APPEND web_sources platform/display/window_web.cpp)

# The toolchain's standard library is older: web_library_gaps.h supplies what the sources use.
add_compile_options(-fexceptions "SHELL:-include ${CMAKE_CURRENT_SOURCE_DIR}/calc/web_library_gaps.h")
add_compile_definitions(VELLARO_VERSION="${PROJECT_VERSION}")
# A library, so the linker takes only what the page's entry points reach.
add_library(vellaro_web_sources STATIC ${web_sources})
target_include_directories(vellaro_web_sources PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

add_executable(vellaro_web app/web_entry.cpp)
target_link_libraries(vellaro_web PRIVATE vellaro_web_sources)
target_link_options(vellaro_web PRIVATE
    -fexceptions
    -sASYNCIFY             # a key read waits for the page's next key, as on the desktop
    -sMODULARIZE -sEXPORT_NAME=make_vellaro
    -sENVIRONMENT=web
    "-sEXPORTED_FUNCTIONS=_web_run,_web_report,_web_plot_rgba,_web_smith_rgba,_web_screen_text,_web_values,_malloc,_free"
        # FS: the measured terminations' files the page hands to the report's own reader.
    "-sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,stringToUTF8,lengthBytesUTF8,FS")

set(page_dir ${CMAKE_BINARY_DIR}/page)
set_target_properties(vellaro_web PROPERTIES OUTPUT_NAME vellaro RUNTIME_OUTPUT_DIRECTORY ${page_dir})
file(GLOB page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
add_custom_target(web_page ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${page_dir}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page_files} ${page_dir}
    DEPENDS ${page_files}
    COMMENT "The page in ${page_dir}")
add_dependencies(web_page vellaro_web)
