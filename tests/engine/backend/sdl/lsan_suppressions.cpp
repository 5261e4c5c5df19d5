// Leak checking under AddressSanitizer: fontconfig keeps caches for the life of the process
// (found by FcFontMatch); they are not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
