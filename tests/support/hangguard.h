#pragma once

// Included ahead of every test source. Qt Test's QTRY_* macros give up after 5 s; in these tests
// that bound only guards against a hang, and a sanitised test on a busy two-core machine can need
// longer to reach a state it does reach. A passing test waits exactly as long as before.
#include <QtTest/qtestcase.h>

#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE

#define VELMORIX_HANG_GUARD_MS 30000
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, VELMORIX_HANG_GUARD_MS)
#define QTRY_VERIFY2(expr, messageExpression) QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, VELMORIX_HANG_GUARD_MS)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, VELMORIX_HANG_GUARD_MS)
