# The game's components, one class per file, in the folders of the game's subsystems.
file(GLOB_RECURSE game_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
add_library(vorgatha_game STATIC ${game_sources})
target_link_libraries(vorgatha_game PUBLIC engine_core engine_scene engine_services engine_render engine_audio engine_anim engine_ui engine_physics engine_nav engine_input engine_player)
