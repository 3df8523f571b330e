// The JVM lives until the process ends and keeps its own heap (class metadata, method and field IDs,
// interned strings); LeakSanitizer would report all of it, so allocations made inside it are ignored.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\n"
           "leak:libjava.so\n"
           "leak:libjli.so\n";
}

extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
