// A shared library that is no external: it exports neither interface's entry point.
extern "C" __attribute__((visibility("default"))) int plainAnswer()
{
    return 42;
}
