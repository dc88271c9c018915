// Every test here draws with Mesa's software driver. At the end of such a process the leak checker
// of the sanitizer build now and then reads a thread-local block of the driver that is not there
// and crashes ("Tracer caught signal 11") after the tests have passed; where it happens depends on
// the layout of the process, the size of its environment included. This program keeps the
// sanitizer's address checks and goes without its leak check.

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}
#endif
