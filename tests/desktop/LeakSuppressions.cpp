// LeakSanitizer suppressions for the libraries behind the window and the sound device, built
// into the test binary so every way of running it (ctest, by hand, CI) gets them:
//   libdbus       SDL opens a D-Bus connection when video or audio starts; libdbus keeps
//                 internal buffers that only dbus_shutdown() frees, which SDL never calls.
//   libGLX_mesa   Mesa's GLX and its software driver allocate once per process (pthread_once)
//                 and never free; the driver is unloaded before the report, so only the GLX
//                 frame is named.
// Only allocations whose stack passes through those libraries are excused; our own code's
// leaks are still reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libGLX_mesa.so\n";
}
