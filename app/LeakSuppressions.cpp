// LeakSanitizer suppressions for the libraries behind the window and the sound device, built
// into the executable so a sanitizer build of the game runs clean in a window too:
//   libdbus       SDL opens a D-Bus connection when video or audio starts; libdbus keeps
//                 internal buffers that only dbus_shutdown() frees, which SDL never calls.
//   libGLX_mesa   Mesa's GLX and its software driver allocate once per process and never free.
// Only allocations whose stack passes through those libraries are excused.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libGLX_mesa.so\n";
}
