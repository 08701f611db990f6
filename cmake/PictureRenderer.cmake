# The program's pictures are drawn as SVGs and rendered into PNGs (and the Windows icon file) at
# build time by blumdrift-render-pictures, so the program needs no SVG support of its own. A cross
# build cannot run what it builds: it takes a renderer built for the build machine instead.
set(BLUMDRIFT_PICTURE_RENDERER "" CACHE FILEPATH
    "blumdrift-render-pictures built for the build machine; required when cross-compiling")

if(BLUMDRIFT_PICTURE_RENDERER)
    set(picture_renderer ${BLUMDRIFT_PICTURE_RENDERER})
elseif(CMAKE_CROSSCOMPILING)
    message(FATAL_ERROR "A cross build needs the picture renderer of a native build: configure "
        "with -DBLUMDRIFT_PICTURE_RENDERER=<native build>/tools/blumdrift-render-pictures")
else()
    add_subdirectory(${PROJECT_SOURCE_DIR}/tools)
    set(picture_renderer blumdrift-render-pictures)
endif()

# Where the rendered pictures land: images/NAME.png and NAME@2x.png for the menu,
# icons/Blumdrift-SIZE.png at the desktop's icon sizes, and the Windows icon file.
set(BLUMDRIFT_PICTURES_DIR ${CMAKE_BINARY_DIR}/pictures)
set(BLUMDRIFT_DESKTOP_ICON_SIZES 16 22 24 32 48 64 128 256)
set(BLUMDRIFT_ICO_FILE ${BLUMDRIFT_PICTURES_DIR}/Blumdrift.ico)
set_property(GLOBAL PROPERTY BLUMDRIFT_ICO_FILE ${BLUMDRIFT_ICO_FILE})

# render_picture(SVG OUTPUT SIZE...): OUTPUT (.png, one size; .ico, several) from SVG, made by the
# target that lists OUTPUT among its sources or dependencies.
function(render_picture svg output)
    get_filename_component(folder ${output} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${picture_renderer} ${svg} ${output} ${ARGN}
        DEPENDS ${svg} ${picture_renderer}
        COMMENT "Rendering ${output}"
        VERBATIM
    )
endfunction()
