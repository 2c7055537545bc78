/* The resources of the demo's FELMOR.EXE. */
#define ID_SYMBOL 1
