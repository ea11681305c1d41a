/*
 * Starts the program by handing the command line to runApplication and returning its result as the
 * exit code.
 */
#include "ui/application.h"

int main(int argc, char** argv) {
    return bn::runApplication(argc, argv);
}
