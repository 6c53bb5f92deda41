# The picture tests' JPEG fixture, which the decode benchmark's reference decode also uses;
# included from both, as either can be built without the other.
include_guard(GLOBAL)
add_library(picture_test_fixture STATIC ${CMAKE_CURRENT_LIST_DIR}/jpeg_fixture.cpp ${CMAKE_CURRENT_LIST_DIR}/jpeg_fixture.h)
target_include_directories(picture_test_fixture PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(picture_test_fixture PUBLIC Qt6::Gui JPEG::JPEG)
