/*
 * Hands the command line to engine_main and returns its exit status.
 */
#include "zandor/driver/engine_main.h"

int main(int argc, char** argv) { return zandor::driver::engine_main(argc, argv); }
