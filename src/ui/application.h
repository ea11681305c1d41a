#pragma once

namespace bn {

// The whole life of the process: creates the one database, guards against a second
// instance, shows the main window, and runs the shutdown sequence however the program ends
// (window closed, "退出程序", SIGTERM, SIGINT or the desktop session ending).
int runApplication(int argc, char** argv);

}  // namespace bn
