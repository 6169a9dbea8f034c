/*
 * Hands the command line to zandor_gen_main and returns its status as the exit code.
 */
#include "zandor/pre_model/pre_main.h"

int main(int argc, char** argv) { return zandor::pre_model::zandor_gen_main(argc, argv); }
