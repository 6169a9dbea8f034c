/*
 * Entry point: hands the command line to zandor_plot_main and returns its status.
 */
#include "zandor/post/post_main.h"

int main(int argc, char** argv) { return zandor::post::zandor_plot_main(argc, argv); }
