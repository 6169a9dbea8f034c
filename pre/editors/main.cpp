/*
 * Starts the program by handing the command line to zandor_gen_main and returning its exit status.
 */
#include "zandor/pre_editors/zandor_gen.h"

int main(int argc, char** argv) { return zandor::pre_editors::zandor_gen_main(argc, argv); }
