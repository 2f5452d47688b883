// A 16-bit thunk side made from another script than its partner's.
#define THUNK_TEST_SCRIPT "LONG Echo(LONG value);"
#include "thunktest16.cpp"
