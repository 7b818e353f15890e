tilmora_test(art_test SOURCES art_test.cpp)
