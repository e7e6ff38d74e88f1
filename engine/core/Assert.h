#pragma once

// Programming errors (an empty reference dereferenced, a hook misused) stop a checked build at
// the fault. Errors that can happen in a running game are logged and answered with a sane value
// instead; they never go through here.

#include <cstdio>
#include <cstdlib>

#if defined(TARN_ASSERTS)
#define TARN_ASSERT(condition, message)                                                           \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", __FILE__, __LINE__,       \
                         #condition, message);                                                    \
            std::abort();                                                                         \
        }                                                                                         \
    } while (false)
#else
#define TARN_ASSERT(condition, message) ((void)0)
#endif
