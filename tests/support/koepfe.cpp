// Nothing: the programs felmor_testkoepfe and felmor_guitestkoepfe are built from this file
// only to hold the precompiled headers of the tests (tests/CMakeLists.txt).
