/*
 * Stores the build's stamp string in a constant character array.
 */
#include "app/buildstamp.h"
#include "app/libraryexports.h"

const char tarvel_build[] = TARVEL_BUILD_STAMP;
