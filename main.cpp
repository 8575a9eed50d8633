/*
 * Hands the process to ombrix_main, whose result becomes the exit status.
 */
#include "app/startup.h"

int main(int argc, char** argv) {
    return ombrix_main(argc, argv);
}
